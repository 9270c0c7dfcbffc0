// Draws the particle systems added to it, all on one texture, in one batch.
#pragma once

#include <string>

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class Texture;

// Its children are particle systems; they simulate as usual, and the batch draws their particles
// in one go with its texture.
class ParticleBatchNode : public Node {
 public:
  // Autoreleased batch on texture (may be null) with room for `capacity` particles.
  static ParticleBatchNode* createWithTexture(Texture* texture, int capacity = 500);
  // Autoreleased batch on an image file (a missing image: one log line, no texture).
  static ParticleBatchNode* create(const std::string& imageFile, int capacity = 500);
  ParticleBatchNode();
  ~ParticleBatchNode() override;
  bool init() override { return init(nullptr, 500); }
  bool init(Texture* texture, int capacity);

  Texture* texture() const { return texture_.get(); }
  void setTexture(Texture* texture) { texture_ = texture; }
  // Particles the batch has room for.
  int capacity() const { return capacity_; }
  // Particles alive in all its systems.
  std::size_t particleCount() const;

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  Ptr<Texture> texture_;
  int capacity_;
};

}  // namespace eng
