// Playing a frame animation on a sprite.
#pragma once

#include <cmath>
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
  // Number of frames shown by `t` (0..1) of the way through a run of `total` frames: frame k is due
  // from k / total on, and the first frame from the start.
  static std::size_t framesDue(float t, std::size_t total) {
    // The small slack keeps float rounding of the frame times from showing a frame one step late.
    // The count is floor(x) + 1 held to 1..total; x is at least 1 where it is truncated, so the
    // truncation is the floor (and costs no rounding call in the per-frame loops).
    const double x = static_cast<double>(t) * static_cast<double>(total) + kDueSlack;
    if (!(x < static_cast<double>(total) - 1)) return total;
    if (x < 1) return 1;
    return static_cast<std::size_t>(x) + 1;
  }
  // The slack of framesDue, in frames.
  static constexpr double kDueSlack = 1e-4;

 protected:
  // Shows the frame shown before the run again, when the animation asks for it.
  void restoreOriginal();

 private:
  Ptr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  Ptr<SpriteFrame> originalFrame_;
  std::size_t shown_ = 0;  // frames shown so far in this run (loops included)
};

// Plays an animation on its sprite, then removes the sprite from its parent with clean-up, in the
// step that shows the last frame: what a sequence of the animation and RemoveSelf does, as one
// action (effects that come by the hundred step one action each, not three).
class AnimateAndRemove : public Animate {
 public:
  // Autoreleased; null (one log line) when animation is null.
  static AnimateAndRemove* create(Animation* animation);
  AnimateAndRemove() = default;
  void update(float t) override;
  AnimateAndRemove* clone() const override;
};

}  // namespace eng
