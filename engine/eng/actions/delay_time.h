// Waiting: an action that only takes time (in a sequence, a pause between two others).
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

class DelayTime : public FiniteTimeAction {
 public:
  // Autoreleased wait of `duration` seconds.
  static DelayTime* create(float duration);
  DelayTime() = default;
  bool init(float duration);
  void update(float) override {}
  DelayTime* clone() const override;
};

}  // namespace eng
