/*
 * Wraps a finite action and reshapes the progress it receives. ActionEase copies the inner
 * duration, forwards start and stop, and on each update passes the inner action the value of the
 * subclass's curve. The inner action's own clock is never stepped, so timing comes from the
 * wrapper alone. The subclasses supply just the curve, a create and a clone.
 */
#include "eng/actions/ease_actions.h"

#include <cmath>

#include "eng/log.h"

namespace eng {

bool ActionEase::init(FiniteTimeAction* inner) {
  if (!inner) {
    log("ActionEase: no action");
    return false;
  }
  inner_ = inner;
  setDuration(inner->duration());
  return true;
}

void ActionEase::start(Node* target) {
  FiniteTimeAction::start(target);
  innerStarted_ = true;
  inner_->start(target);
}

void ActionEase::update(float t) {
  // The ends bypass the curve because the exponential ones miss them: EaseExponentialIn::ease(0)
  // gives 2^-10, about 0.001, and EaseExponentialOut::ease(1) about 0.999.
  if (target_) inner_->update(t >= 1 ? 1.0f : t <= 0 ? 0.0f : ease(t));
}

void ActionEase::stop() {
  // The flag is cleared before the call, so a repeated or nested stop reaches the inner action
  // once per start.
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  FiniteTimeAction::stop();
}

namespace {
// The inner action is cloned too, since it holds the state of one run and two wrappers sharing it
// would overwrite each other's.
template <class E>
E* cloneEase(const ActionEase& self) {
  FiniteTimeAction* copy = self.inner()->clone();
  return copy ? E::create(copy) : nullptr;
}
template <class E>
E* cloneRate(const EaseRateAction& self) {
  FiniteTimeAction* copy = self.inner()->clone();
  return copy ? E::create(copy, self.rate()) : nullptr;
}
}  // namespace

EaseExponentialIn* EaseExponentialIn::create(FiniteTimeAction* inner) { return createObject<EaseExponentialIn>(inner); }

float EaseExponentialIn::ease(float t) const { return std::exp2(10.0f * (t - 1.0f)); }

EaseExponentialIn* EaseExponentialIn::clone() const { return cloneEase<EaseExponentialIn>(*this); }

EaseExponentialOut* EaseExponentialOut::create(FiniteTimeAction* inner) {
  return createObject<EaseExponentialOut>(inner);
}

float EaseExponentialOut::ease(float t) const { return 1.0f - std::exp2(-10.0f * t); }

EaseExponentialOut* EaseExponentialOut::clone() const { return cloneEase<EaseExponentialOut>(*this); }

EaseExponentialInOut* EaseExponentialInOut::create(FiniteTimeAction* inner) {
  return createObject<EaseExponentialInOut>(inner);
}

float EaseExponentialInOut::ease(float t) const {
  // Each half of t is stretched to its own 0..1: t = 0.25 gives u = 0.5 and about 0.016, t = 0.75
  // gives u = 1.5 and about 0.984.
  const float u = 2.0f * t;
  return u < 1 ? 0.5f * std::exp2(10.0f * (u - 1.0f)) : 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
}

EaseExponentialInOut* EaseExponentialInOut::clone() const { return cloneEase<EaseExponentialInOut>(*this); }

bool EaseRateAction::init(FiniteTimeAction* inner, float rate) {
  rate_ = rate;
  return ActionEase::init(inner);
}

EaseIn* EaseIn::create(FiniteTimeAction* inner, float rate) { return createObject<EaseIn>(inner, rate); }

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseIn* EaseIn::clone() const { return cloneRate<EaseIn>(*this); }

EaseOut* EaseOut::create(FiniteTimeAction* inner, float rate) { return createObject<EaseOut>(inner, rate); }

// Rate 0 would divide by zero; returning 1 puts the inner action at its end on the first update
// past 0.
float EaseOut::ease(float t) const { return rate_ == 0 ? 1.0f : std::pow(t, 1.0f / rate_); }

EaseOut* EaseOut::clone() const { return cloneRate<EaseOut>(*this); }

EaseInOut* EaseInOut::create(FiniteTimeAction* inner, float rate) { return createObject<EaseInOut>(inner, rate); }

float EaseInOut::ease(float t) const {
  // With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives the mirrored 0.875.
  const float u = 2.0f * t;
  return u < 1 ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2.0f - u, rate_);
}

EaseInOut* EaseInOut::clone() const { return cloneRate<EaseInOut>(*this); }

}  // namespace eng
