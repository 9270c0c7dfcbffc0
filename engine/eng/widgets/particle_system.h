// A particle effect: an emitter that makes, moves, colours and ends particles every frame.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/widgets/particle_definition.h"

namespace eng {

class SpriteFrame;
class Texture;

// Runs on the scheduler's per-frame update while it is in a running scene. The node's position is
// the emitter's; by default particles stay where they were emitted in the world when the emitter
// moves on (free), or move with the emitter's parent (relative) or with the emitter (grouped).
class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };

  struct Particle {
    Vec2 position;              // from the emitter's place at birth (see startPosition), design points
    Vec2 startPosition;         // emitter's place at birth: world (free), parent space (relative), none (grouped)
    Color4F color, deltaColor;  // per second
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees
    float timeToLive = 0;                   // seconds
    // Gravity emitter.
    Vec2 direction;  // velocity, points per second
    float radialAccel = 0, tangentialAccel = 0;
    // Radius emitter.
    float angle = 0, degreesPerSecond = 0;  // radians, radians per second
    float radius = 0, deltaRadius = 0;
  };

  // Autoreleased system of a ".plist" definition (a resource name); null, with one log line, when
  // the file is missing or damaged.
  static ParticleSystem* create(const std::string& plistFile);
  // Autoreleased system of a definition; `folder` is where its texture file is looked for.
  static ParticleSystem* createWithDefinition(const ParticleDefinition& definition, const std::string& folder = "");
  ParticleSystem();
  ~ParticleSystem() override;
  bool init() override;
  bool initWithFile(const std::string& plistFile);
  bool initWithDefinition(const ParticleDefinition& definition, const std::string& folder);

  const ParticleDefinition& definition() const { return def_; }
  // Image of the particles (null when the definition names none that loads). A definition's image
  // named like a loaded sprite frame is drawn from that frame, so that the particles share its
  // sheet's page (and draw calls) with the sprites around them; texture() is then that page.
  Texture* texture() const { return texture_.get(); }
  SpriteFrame* spriteFrame() const { return frame_.get(); }
  // Draws the whole texture (no frame).
  void setTexture(Texture* texture);
  BlendFunc blendFunc() const { return def_.blend; }
  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType positionType() const { return positionType_; }
  // A finished system (stopped and without particles) removes itself from its parent.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  // Seeds the random spreads (each system starts from the same seed).
  void setSeed(std::uint32_t seed) { random_.seed(seed); }

  // Starts emitting again from the start of its duration, dropping the particles alive.
  void resetSystem();
  // Stops emitting; the particles alive live their life out.
  void stopSystem();
  // True while the emitter emits.
  bool isActive() const { return active_; }
  // Seconds since the emitter started.
  float elapsed() const { return elapsed_; }
  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Where the particle is drawn, in this node's space.
  Vec2 drawPosition(const Particle& particle) const;

  void onEnter() override;
  void onExit() override;
  // One simulation step of dt seconds: emission, then the particles' motion and death.
  void update(float dt) override;
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  // texture: the image already found for this definition (null: found from the definition).
  bool setUp(const ParticleDefinition& definition, const std::string& folder, const std::string& name,
             Texture* texture);
  float spread();  // uniform in [-1, 1]
  void emit();
  void finishIfDone();
  Vec2 emitterPlace() const;

  ParticleDefinition def_;
  Ptr<Texture> texture_;
  Ptr<SpriteFrame> frame_;  // the part of texture_ drawn, when the image is a sheet's frame
  PositionType positionType_;
  bool active_;
  bool autoRemove_;
  float elapsed_;
  float emitCounter_;
  std::vector<Particle> particles_;
  std::minstd_rand random_;
};

}  // namespace eng
