// Rotating a node (degrees, clockwise; never reduced modulo 360).
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Turns the target from its rotation at the first step straight to `degrees` (no shortest-way
// wrapping: from 720 to 0 is two turns back), ending exactly there.
class RotateTo : public FiniteTimeAction {
 public:
  // Autoreleased rotation to `degrees` over `duration` seconds.
  static RotateTo* create(float duration, float degrees);
  RotateTo() = default;
  bool init(float duration, float degrees);
  void start(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  float from_ = 0;
  float to_ = 0;
};

// Turns the target by `degrees` from its rotation at the first step, ending exactly at start + degrees.
class RotateBy : public FiniteTimeAction {
 public:
  // Autoreleased rotation by `degrees` over `duration` seconds.
  static RotateBy* create(float duration, float degrees);
  RotateBy() = default;
  bool init(float duration, float degrees);
  void start(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  float delta_ = 0;
  float from_ = 0;
};

}  // namespace eng
