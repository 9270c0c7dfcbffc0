/*
 * Scales a node on both axes independently, from the values read at start. ScaleTo has fixed end
 * values, while ScaleBy works its own out at each start by multiplying the current scale. Both
 * then blend in the same way on update.
 */
#include "eng/actions/scale_actions.h"

#include "eng/actions/interpolate.h"
#include "eng/node.h"

namespace eng {

// One value serves both axes, so a node with unequal scales ends up with equal ones.
ScaleTo* ScaleTo::create(float duration, float s) { return createObject<ScaleTo>(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createObject<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
  setDuration(duration);
  toX_ = sx;
  toY_ = sy;
  return true;
}

void ScaleTo::start(Node* target) {
  FiniteTimeAction::start(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(interpolate::lerp(fromX_, toX_, t));
  target_->setScaleY(interpolate::lerp(fromY_, toY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration(), toX_, toY_); }

ScaleBy* ScaleBy::create(float duration, float f) { return createObject<ScaleBy>(duration, f, f); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return createObject<ScaleBy>(duration, fx, fy); }

bool ScaleBy::init(float duration, float fx, float fy) {
  setDuration(duration);
  factorX_ = fx;
  factorY_ = fy;
  return true;
}

void ScaleBy::start(Node* target) {
  FiniteTimeAction::start(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
  // Worked out here and not in init, so repeated runs compound: factor 1.5 takes a scale of 2 to
  // 3, and the next run to 4.5.
  toX_ = fromX_ * factorX_;
  toY_ = fromY_ * factorY_;
}

void ScaleBy::update(float t) {
  if (!target_) return;
  target_->setScaleX(interpolate::lerp(fromX_, toX_, t));
  target_->setScaleY(interpolate::lerp(fromY_, toY_, t));
}

ScaleBy* ScaleBy::clone() const { return create(duration(), factorX_, factorY_); }

}  // namespace eng
