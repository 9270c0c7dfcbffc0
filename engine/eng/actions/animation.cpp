/*
 * Builds animations from frame names and resolves the names through the sprite-frame cache,
 * remembering failed look-ups too, so a missing name is not asked for again until the table is
 * rebuilt.
 */
#include "eng/actions/animation.h"

#include "eng/sprite_frame_cache.h"

namespace eng {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::create(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops) {
  return createObject<Animation>(std::move(frameNames), delayPerFrame, loops);
}

bool Animation::init(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops) {
  frames_ = std::move(frameNames);
  setDelayPerFrame(delayPerFrame);
  loops_ = loops;
  return true;
}

SpriteFrame* Animation::frame(std::size_t i) const {
  if (i >= frames_.size()) return nullptr;
  const std::uint64_t generation = SpriteFrameCache::generation();
  // The size test catches names added since the table was built, for which resolved_[i] could be
  // out of range.
  if (resolvedIn_ != generation || resolved_.size() != frames_.size()) {
    resolved_.assign(frames_.size(), Resolved{});
    resolvedIn_ = generation;
  }
  Resolved& r = resolved_[i];
  if (!r.looked) {
    r.frame = SpriteFrameCache::instance().frameByName(frames_[i]);
    r.looked = true;
  }
  return r.frame;
}

}  // namespace eng
