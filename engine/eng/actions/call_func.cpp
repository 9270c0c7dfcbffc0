#include "eng/actions/call_func.h"

#include "eng/ptr.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
  fn_ = std::move(fn);
  return true;
}

CallFunc* CallFunc::clone() const { return create(fn_); }

void CallFunc::execute() {
  if (!fn_) return;
  // The call may drop the last reference to this action (its node removed, its sequence freed).
  Ptr<CallFunc> keep(this);
  fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createObject<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
  fn_ = std::move(fn);
  return true;
}

CallFuncN* CallFuncN::clone() const { return create(fn_); }

void CallFuncN::execute() {
  if (!fn_ || !target_) return;
  Ptr<CallFuncN> keep(this);
  fn_(target_);
}

}  // namespace eng
