// Easing: an action run with its progress reshaped. Every ease maps 0 to 0 and 1 to exactly 1,
// and the inner action sets its end values at 1, so an eased action ends exactly at its target.
#pragma once

#include "eng/actions/finite_time_action.h"
#include "eng/ptr.h"

namespace eng {

// Base of the easing wrappers: same duration as the inner action.
class ActionEase : public FiniteTimeAction {
 public:
  ActionEase() = default;
  bool init(FiniteTimeAction* inner);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  FiniteTimeAction* inner() const { return inner_.get(); }
  // Eased progress for t in 0..1.
  virtual float ease(float t) const = 0;

 protected:
  Ptr<FiniteTimeAction> inner_;
  bool innerStarted_ = false;
};

// Slow start, exponential: 2^(10 (t - 1)).
class EaseExponentialIn : public ActionEase {
 public:
  // Autoreleased exponential ease-in of inner; null (one log line) when inner is null.
  static EaseExponentialIn* create(FiniteTimeAction* inner);
  float ease(float t) const override;
  EaseExponentialIn* clone() const override;
};

// Fast start, slow end, exponential: 1 - 2^(-10 t).
class EaseExponentialOut : public ActionEase {
 public:
  static EaseExponentialOut* create(FiniteTimeAction* inner);
  float ease(float t) const override;
  EaseExponentialOut* clone() const override;
};

// Exponential in for the first half, out for the second.
class EaseExponentialInOut : public ActionEase {
 public:
  static EaseExponentialInOut* create(FiniteTimeAction* inner);
  float ease(float t) const override;
  EaseExponentialInOut* clone() const override;
};

// Base of the eases with a rate (the power of the curve).
class EaseRateAction : public ActionEase {
 public:
  EaseRateAction() = default;
  bool init(FiniteTimeAction* inner, float rate);
  float rate() const { return rate_; }

 protected:
  float rate_ = 1;
};

// t^rate.
class EaseIn : public EaseRateAction {
 public:
  // Autoreleased ease-in of inner with `rate`; null (one log line) when inner is null.
  static EaseIn* create(FiniteTimeAction* inner, float rate);
  float ease(float t) const override;
  EaseIn* clone() const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(FiniteTimeAction* inner, float rate);
  float ease(float t) const override;
  EaseOut* clone() const override;
};

// (2t)^rate / 2 for the first half, mirrored for the second.
class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(FiniteTimeAction* inner, float rate);
  float ease(float t) const override;
  EaseInOut* clone() const override;
};

}  // namespace eng
