/*
 * Derives visibility from progress alone, so the step length does not matter, and puts back the
 * visibility saved by start() at the end or on stop().
 */
#include "eng/actions/blink.h"

#include <cmath>

#include "eng/node.h"

namespace eng {

Blink* Blink::create(float duration, unsigned times) { return createObject<Blink>(duration, times); }

bool Blink::init(float duration, unsigned times) {
  setDuration(duration);
  times_ = times;
  return true;
}

void Blink::start(Node* target) {
  FiniteTimeAction::start(target);
  originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_ || times_ == 0) return;
  if (t >= 1) {
    target_->setVisible(originalVisible_);
    return;
  }
  // With times_ 2, slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, above 0.25,
  // shown.
  const float slice = 1.0f / static_cast<float>(times_);
  target_->setVisible(std::fmod(t, slice) > slice / 2);
}

void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  FiniteTimeAction::stop();
}

Blink* Blink::clone() const { return create(duration(), times_); }

}  // namespace eng
