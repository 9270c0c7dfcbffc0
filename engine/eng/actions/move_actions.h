// Moving a node: to a position, or by an offset.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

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

// A few moves by offsets one after the other, as one action: it places the target on every step
// exactly where a Sequence of the same MoveBy actions would (the same float and double arithmetic,
// each move starting from where the target is when its turn comes, moves by others adding to it),
// without a child action per move.
class MoveBySteps : public FiniteTimeAction {
 public:
  struct Step {
    float duration;
    Vec2 delta;
  };
  static constexpr std::size_t kMaxSteps = 4;
  // Autoreleased moves in turn; null (one log line) for no step or more than kMaxSteps.
  static MoveBySteps* create(std::span<const Step> steps);
  static MoveBySteps* create(std::initializer_list<Step> steps) { return create({steps.begin(), steps.size()}); }
  MoveBySteps() = default;
  bool init(std::span<const Step> steps);
  void start(Node* target) override;
  void update(float t) override;
  MoveBySteps* clone() const override;

 private:
  std::array<Step, kMaxSteps> steps_{};
  std::array<double, kMaxSteps> ends_{};  // seconds from the start at which each move ends
  std::size_t count_ = 0;
  double total_ = 0;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
  Vec2 from_;
  Vec2 previous_;
};

}  // namespace eng
