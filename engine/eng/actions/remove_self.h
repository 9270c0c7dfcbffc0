// Removing the target node from its parent.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Removes the target from its parent with clean-up (its actions, this one included, and its timers
// and listeners stop). The action runner keeps the node alive until the step returns.
class RemoveSelf : public InstantAction {
 public:
  static RemoveSelf* create();
  RemoveSelf() = default;
  RemoveSelf* clone() const override;

 protected:
  void execute() override;
};

}  // namespace eng
