#include "eng/actions/move_actions.h"

#include "eng/actions/interpolate.h"
#include "eng/node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, Vec2 to) { return createObject<MoveTo>(duration, to); }

bool MoveTo::init(float duration, Vec2 to) {
  setDuration(duration);
  to_ = to;
  return true;
}

void MoveTo::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->position();
}

void MoveTo::update(float t) {
  if (target_) target_->setPosition(interpolate::lerp(from_, to_, t));
}

MoveTo* MoveTo::clone() const { return create(duration(), to_); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
  setDuration(duration);
  delta_ = delta;
  return true;
}

void MoveBy::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->position();
  previous_ = from_;
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since the last step shifts the path (exactly 0 when nothing did).
  from_ += target_->position() - previous_;
  const Vec2 p = t >= 1 ? from_ + delta_ : from_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

MoveBy* MoveBy::clone() const { return create(duration(), delta_); }

}  // namespace eng
