/*
 * Turns a run's progress into a frame index and puts that frame on the sprite that start() found.
 * The duration is fixed at init from the animation's delay, frames and loops, while update() reads
 * the frame list and loop count afresh. stop() clears the sprite and the saved frame, so another
 * run needs start() first.
 */
#include "eng/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "eng/log.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) {
    log("Animate: no animation");
    return false;
  }
  animation_ = animation;
  setDuration(animation->loopDuration() * static_cast<float>(animation->loops()));
  return true;
}

void Animate::start(Node* target) {
  FiniteTimeAction::start(target);
  shown_ = 0;
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_) {
    log("Animate: the target is not a sprite");
    return;
  }
  originalFrame_ = sprite_->spriteFrame();
}

void Animate::update(float t) {
  if (!sprite_ || !target_) return;
  const auto& frames = animation_->frameNames();
  const std::size_t total = frames.size() * animation_->loops();
  if (total == 0) return;
  // With 3 frames played twice, total is 6; t = 0.5 gives reach 4, and index 3 % 3 = 0 is the
  // first frame of the second loop.
  const std::size_t reach = framesDue(t, total);
  // Steps within one frame end here; a long step goes straight to the latest frame due.
  if (reach <= shown_) return;
  shown_ = reach;
  const std::size_t i = (reach - 1) % frames.size();
  if (SpriteFrame* frame = animation_->frame(i)) sprite_->setSpriteFrame(frame, frames[i]);
}

void Animate::restoreOriginal() {
  if (sprite_ && target_ && animation_->restoreOriginalFrame() && originalFrame_)
    sprite_->setSpriteFrame(originalFrame_.get());
}

void Animate::stop() {
  // Comes first because it reads the sprite and saved frame cleared below.
  restoreOriginal();
  sprite_ = nullptr;
  originalFrame_.reset();
  FiniteTimeAction::stop();
}

Animate* Animate::clone() const { return create(animation_.get()); }

AnimateAndRemove* AnimateAndRemove::create(Animation* animation) { return createObject<AnimateAndRemove>(animation); }

void AnimateAndRemove::update(float t) {
  Animate::update(t);
  if (t < 1 || !target_) return;
  // As the sequence would: the animation ends (its original frame back if asked), then the
  // clean-up stops this action and clears target_; both stay alive until the call returns.
  restoreOriginal();
  Ptr<AnimateAndRemove> keep(this);
  Ptr<Node> node(target_);
  node->removeFromParent(true);
}

AnimateAndRemove* AnimateAndRemove::clone() const { return create(animation()); }

}  // namespace eng
