// Running actions together.
#pragma once

#include <vector>

#include "eng/actions/finite_time_action.h"
#include "eng/ptr.h"

namespace eng {

// Starts all its actions at its first step and runs them side by side, in the order given; it lasts
// as long as the longest. Each action is ended as soon as its own time is up.
class Spawn : public FiniteTimeAction {
 public:
  // Autoreleased spawn of two or more finite-time actions (no terminating null).
  template <class... More>
  static Spawn* create(Action* first, Action* second, More*... more) {
    return create(std::vector<Action*>{first, second, more...});
  }
  // Autoreleased spawn of one or more finite-time actions; null (one log line) for an empty list,
  // a null or an endless action.
  static Spawn* create(const std::vector<Action*>& actions);
  Spawn() = default;
  bool init(const std::vector<Action*>& actions);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* clone() const override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  std::vector<bool> running_;
  double total_ = 0;
};

}  // namespace eng
