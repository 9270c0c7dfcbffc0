/*
 * Turns a node by writing its rotation as a plain number of degrees. Both actions read the
 * starting rotation at start; RotateTo blends towards a fixed angle, while RotateBy adds a growing
 * share of its offset.
 */
#include "eng/actions/rotate_actions.h"

#include "eng/actions/interpolate.h"
#include "eng/node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) { return createObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  setDuration(duration);
  to_ = degrees;
  return true;
}

void RotateTo::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->rotation();
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(interpolate::lerp(from_, to_, t));
}

RotateTo* RotateTo::clone() const { return create(duration(), to_); }

RotateBy* RotateBy::create(float duration, float degrees) { return createObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
  setDuration(duration);
  delta_ = degrees;
  return true;
}

void RotateBy::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->rotation();
}

void RotateBy::update(float t) {
  // Computed from the stored start, so rotation set by others meanwhile is overwritten. From 90 by
  // 360, t = 0.5 gives 270 and the end is 450.
  if (target_) target_->setRotation(t >= 1 ? from_ + delta_ : from_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration(), delta_); }

}  // namespace eng
