#include "eng/widgets/particle_batch_node.h"

#include <algorithm>

#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "eng/widgets/particle_system.h"

namespace eng {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture* texture, int capacity) {
  return createObject<ParticleBatchNode>(texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, int capacity) {
  return createObject<ParticleBatchNode>(TextureCache::instance().addImage(imageFile), capacity);
}

ParticleBatchNode::ParticleBatchNode() : capacity_(0) {}

ParticleBatchNode::~ParticleBatchNode() = default;

bool ParticleBatchNode::init(Texture* texture, int capacity) {
  texture_ = texture;
  capacity_ = std::max(capacity, 0);
  return true;
}

std::size_t ParticleBatchNode::particleCount() const {
  std::size_t n = 0;
  for (Node* child : children())
    if (auto* system = dynamic_cast<ParticleSystem*>(child)) n += system->particleCount();
  return n;
}

// The systems draw their own quads on the batch's texture (ParticleSystem::draw); consecutive
// ones join into one draw call in the renderer, so the batch itself adds nothing.
void ParticleBatchNode::draw(Renderer& renderer, const Transform& world) {
  (void)renderer;
  (void)world;
}

}  // namespace eng
