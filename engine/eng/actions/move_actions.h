// Moving a node: to a position, or by an offset.
#pragma once

#include "eng/actions/finite_time_action.h"
#include "eng/geometry.h"

namespace eng {

// Moves the target from where it is at the first step to `to` (design points), ending exactly there.
class MoveTo : public FiniteTimeAction {
 public:
  // Autoreleased move to `to` over `duration` seconds.
  static MoveTo* create(float duration, Vec2 to);
  MoveTo() = default;
  bool init(float duration, Vec2 to);
  void start(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 private:
  Vec2 from_;
  Vec2 to_;
};

// Moves the target by `delta` design points from where it is at the first step, ending exactly at
// start + delta. Moves made meanwhile by others (another action, the game) add to it.
class MoveBy : public FiniteTimeAction {
 public:
  // Autoreleased move by `delta` over `duration` seconds.
  static MoveBy* create(float duration, Vec2 delta);
  MoveBy() = default;
  bool init(float duration, Vec2 delta);
  void start(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;

 private:
  Vec2 delta_;
  Vec2 from_;
  Vec2 previous_;
};

}  // namespace eng
