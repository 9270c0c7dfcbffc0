// Actions that take a known time: the base of every action that can be sequenced, and the instant
// actions (duration 0).
#pragma once

#include <span>
#include <vector>

#include "eng/action.h"
#include "eng/ptr.h"

namespace eng {

// An action over `duration` seconds. Each step adds the frame's dt to the elapsed time (the first
// step counts from 0) and applies the progress t = min(1, elapsed / duration); a duration of 0
// finishes at its first step. Composite actions drive their children through update(t) directly.
class FiniteTimeAction : public Action {
 public:
  FiniteTimeAction() = default;
  // Length in seconds.
  float duration() const { return duration_; }
  // Seconds stepped since start.
  double elapsed() const { return elapsed_; }
  // Binds the target and starts the clock again from 0 (an action can be started again after it ended).
  void start(Node* target) override;
  // Advances by dt seconds and applies the progress.
  void step(float dt) override;
  // True once stepped at least once and the elapsed time reached the duration.
  bool isDone() const override;
  // Applies progress t (0..1). t == 1 sets exactly the end values.
  virtual void update(float t) = 0;
  // A fresh, unstarted, autoreleased copy.
  FiniteTimeAction* clone() const override = 0;

  // True when `time` has reached `end` seconds, allowing for the rounding of float frame times and
  // durations summed over `scale` seconds (1e-6 relative: far below one frame).
  static bool reached(double time, double end, double scale) { return time >= end - kTimeSlack * scale; }
  static constexpr double kTimeSlack = 1e-6;
  // Progress of a child `local` seconds into its `duration` (1 for a duration of 0), clamped to 0..1.
  static float progressAt(double local, double duration);
  // Takes the finite-time actions of `actions` for a composite named `who`; false (one log line)
  // when the list is empty or holds a null or an endless action.
  static bool collect(std::span<Action* const> actions, std::vector<Ptr<FiniteTimeAction>>& out, const char* who);

 protected:
  // Sets the duration in seconds (negative counts as 0).
  void setDuration(float seconds);

 private:
  float duration_ = 0;
  double elapsed_ = 0;
  bool stepped_ = false;
};

// An action that does its work once, at its first step (inside a sequence: when its turn comes).
class InstantAction : public FiniteTimeAction {
 public:
  InstantAction() = default;
  bool init() { return true; }
  void start(Node* target) override;
  // Runs execute() the first time it is called after start.
  void update(float t) final;

 protected:
  // The action's one change to target().
  virtual void execute() = 0;

 private:
  bool done_ = false;
};

}  // namespace eng
