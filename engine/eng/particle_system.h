// A particle system read from a ".plist" definition (emitter in gravity or radius mode, life,
// size, colour and spin with their variances, blend factors, and a texture named by file or
// embedded as gzip'd, base64 image data). Started when it enters, it emits while active and
// draws every live particle as a quad of its texture.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eng/blend_func.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/texture.h"

namespace eng {

class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };

  // System of the definition file; null, with one log line, when it is missing or damaged. A
  // texture that cannot be loaded leaves the particles without pixels (one log line).
  static ParticleSystem* create(const std::string& plistFile);
  ParticleSystem();
  ~ParticleSystem() override;
  bool init() override { return false; }
  bool init(const std::string& plistFile);

  // Starts emitting again from nothing (the system's duration counts anew).
  void resetSystem();
  // Stops emitting; live particles run out their lives.
  void stopSystem();
  // True while it emits.
  bool isActive() const { return active_; }
  // Live particles.
  std::size_t particleCount() const { return particles_.size(); }
  std::size_t totalParticles() const { return maxParticles_; }
  Texture* texture() const { return texture_.get(); }
  BlendFunc blendFunc() const { return blend_; }
  // Free: particles stay where they were emitted when the system moves; Grouped: they move with it
  // (Relative is drawn as Grouped).
  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType positionType() const { return positionType_; }
  // Seeds the random source (tests; each system gets its own seed otherwise).
  void setSeed(std::uint32_t seed) { rng_.seed(seed); }
  const std::string& file() const { return file_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  struct Particle {
    Vec2 pos;    // emitter space (Grouped) or world space (Free)
    Vec2 start;  // emitter position at emission, same space as pos
    Vec2 dir;    // velocity (gravity mode), points/s
    float radial, tangential;
    float angle, degreesPerSecond, radius, deltaRadius;  // radius mode
    float size, deltaSize;
    float rotation, deltaRotation;
    Color4F color, deltaColor;
    float life;
  };
  float vary(float base, float variance);
  void emit();
  Vec2 emitterPosition() const;

  std::string file_;
  Ptr<Texture> texture_;
  BlendFunc blend_;
  PositionType positionType_;
  std::mt19937 rng_;
  std::vector<Particle> particles_;
  std::size_t maxParticles_;
  bool active_;
  float elapsed_;
  float emitCounter_;
  // Definition.
  float duration_;
  bool radiusMode_;
  float angle_, angleVar_, speed_, speedVar_;
  Vec2 gravity_;
  float radialAccel_, radialAccelVar_, tangentialAccel_, tangentialAccelVar_;
  float life_, lifeVar_;
  float startSize_, startSizeVar_, endSize_, endSizeVar_;
  Color4F startColor_, startColorVar_, endColor_, endColorVar_;
  float startSpin_, startSpinVar_, endSpin_, endSpinVar_;
  Vec2 sourcePos_, sourcePosVar_;
  float maxRadius_, maxRadiusVar_, minRadius_, minRadiusVar_, rotatePerSecond_, rotatePerSecondVar_;
  float emissionRate_;
};

// Holds particle systems of one texture and draws them together (the renderer joins their quads
// into one draw call). A system of another texture is refused with one log line.
class ParticleBatchNode : public Node {
 public:
  // Batch on texture for up to capacity particles (the capacity is advisory).
  static ParticleBatchNode* create(Texture* texture, std::size_t capacity = 500);
  ParticleBatchNode();
  bool init() override { return true; }
  bool init(Texture* texture, std::size_t capacity);
  void addChild(Node* child, int z, int tag) override;
  using Node::addChild;
  Texture* texture() const { return texture_.get(); }
  std::size_t capacity() const { return capacity_; }

 private:
  Ptr<Texture> texture_;
  std::size_t capacity_;
};

}  // namespace eng
