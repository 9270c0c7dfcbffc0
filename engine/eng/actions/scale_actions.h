// Scaling a node: to a scale, or by a factor.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Scales the target from its scale at the first step to (sx, sy), ending exactly there.
class ScaleTo : public FiniteTimeAction {
 public:
  // Autoreleased uniform scale to s over `duration` seconds.
  static ScaleTo* create(float duration, float s);
  // Autoreleased scale to sx, sy over `duration` seconds.
  static ScaleTo* create(float duration, float sx, float sy);
  ScaleTo() = default;
  bool init(float duration, float sx, float sy);
  void start(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 private:
  float fromX_ = 1, fromY_ = 1;
  float toX_ = 1, toY_ = 1;
};

// Multiplies the target's scale at the first step by (fx, fy), ending exactly at start * factor.
class ScaleBy : public FiniteTimeAction {
 public:
  // Autoreleased uniform scale by factor f over `duration` seconds.
  static ScaleBy* create(float duration, float f);
  // Autoreleased scale by fx, fy over `duration` seconds.
  static ScaleBy* create(float duration, float fx, float fy);
  ScaleBy() = default;
  bool init(float duration, float fx, float fy);
  void start(Node* target) override;
  void update(float t) override;
  ScaleBy* clone() const override;

 private:
  float factorX_ = 1, factorY_ = 1;
  float fromX_ = 1, fromY_ = 1;
  float toX_ = 1, toY_ = 1;
};

}  // namespace eng
