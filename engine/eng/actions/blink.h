// Blinking: the node's visibility toggles a number of times.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Over `duration` seconds the target is hidden then shown `times` times (each blink: hidden for
// the first half of its slice, shown for the second). When it ends or is stopped the target gets
// back the visibility it had at the first step.
class Blink : public FiniteTimeAction {
 public:
  // Autoreleased blink of `times` blinks over `duration` seconds.
  static Blink* create(float duration, unsigned times);
  Blink() = default;
  bool init(float duration, unsigned times);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink* clone() const override;

 private:
  unsigned times_ = 1;
  bool originalVisible_ = true;
};

}  // namespace eng
