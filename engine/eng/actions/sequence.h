// Running actions one after the other.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "eng/actions/finite_time_action.h"
#include "eng/ptr.h"

namespace eng {

// Runs its actions in turn; each starts (reads its start values) when the one before has ended.
// A step that covers several of them runs every one that ends within it, in order, so instant
// actions fire exactly once, and a delay of 0 followed by a call-back calls back at the first step.
class Sequence : public FiniteTimeAction {
 public:
  // Autoreleased sequence of two or more finite-time actions (no terminating null).
  template <class... More>
  static Sequence* create(Action* first, Action* second, More*... more) {
    Action* const actions[] = {first, second, more...};
    return create(std::span<Action* const>(actions));
  }
  // Autoreleased sequence of one or more finite-time actions; null (one log line) for an empty
  // list, a null or an endless action.
  static Sequence* create(std::span<Action* const> actions);
  static Sequence* create(const std::vector<Action*>& actions) { return create(std::span<Action* const>(actions)); }
  Sequence() = default;
  bool init(std::span<Action* const> actions);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  // Copy of fresh copies of the actions; null when one cannot be copied.
  Sequence* clone() const override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  std::vector<double> ends_;  // seconds from the start at which each action ends
  double total_ = 0;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace eng
