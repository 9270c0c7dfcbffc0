// Playing a frame animation on a sprite.
#pragma once

#include <cstddef>

#include "eng/actions/animation.h"
#include "eng/actions/finite_time_action.h"
#include "eng/ptr.h"
#include "eng/sprite_frame.h"

namespace eng {

class Sprite;

// Shows the animation's frames on the target sprite in turn, by name, over loops x frames x delay
// seconds; the last frame stays shown at the end unless the animation restores the original frame
// (then the frame shown at the first step comes back when it ends or is stopped). A frame missing
// from the cache is logged by the sprite, which keeps its frame. On a node that is not a sprite it
// logs one line and does nothing.
class Animate : public FiniteTimeAction {
 public:
  // Autoreleased run of animation; null (one log line) when it is null.
  static Animate* create(Animation* animation);
  Animate() = default;
  bool init(Animation* animation);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animate* clone() const override;
  Animation* animation() const { return animation_.get(); }

 private:
  Ptr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  Ptr<SpriteFrame> originalFrame_;
  std::size_t shown_ = 0;  // frames shown so far in this run (loops included)
};

}  // namespace eng
