// Running an action again: a number of times, or for ever.
#pragma once

#include "eng/actions/finite_time_action.h"
#include "eng/ptr.h"

namespace eng {

// Runs `inner` `times` times, starting it again on the target for each run (so a "by" action adds
// up and a "to" action reads its start again). A step that covers several runs makes all of them.
class Repeat : public FiniteTimeAction {
 public:
  // Autoreleased repeat of inner, `times` times; null (one log line) when inner is null.
  static Repeat* create(FiniteTimeAction* inner, unsigned times);
  Repeat() = default;
  bool init(FiniteTimeAction* inner, unsigned times);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Repeat* clone() const override;
  FiniteTimeAction* inner() const { return inner_.get(); }

 private:
  Ptr<FiniteTimeAction> inner_;
  unsigned times_ = 0;
  unsigned completed_ = 0;
  bool innerStarted_ = false;
  double total_ = 0;
};

// Runs `inner` again and again until stopped. Time left over from one run goes to the next; an
// inner action of duration 0 runs once per frame.
class RepeatForever : public Action {
 public:
  // Autoreleased endless repeat of inner; null (one log line) when inner is null.
  static RepeatForever* create(FiniteTimeAction* inner);
  RepeatForever() = default;
  bool init(FiniteTimeAction* inner);
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;
  FiniteTimeAction* inner() const { return inner_.get(); }

 private:
  Ptr<FiniteTimeAction> inner_;
  bool innerStarted_ = false;
};

}  // namespace eng
