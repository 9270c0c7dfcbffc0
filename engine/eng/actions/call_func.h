// Call-backs as actions: with no argument, or with the target node.
#pragma once

#include <functional>

#include "eng/actions/finite_time_action.h"

namespace eng {

// Calls fn once. fn may stop the target's actions or remove the target (also with its parent).
class CallFunc : public InstantAction {
 public:
  // Autoreleased call of fn.
  static CallFunc* create(std::function<void()> fn);
  CallFunc() = default;
  bool init(std::function<void()> fn);
  CallFunc* clone() const override;

 protected:
  void execute() override;

 private:
  std::function<void()> fn_;
};

// Calls fn once with the target node.
class CallFuncN : public InstantAction {
 public:
  // Autoreleased call of fn(target).
  static CallFuncN* create(std::function<void(Node*)> fn);
  CallFuncN() = default;
  bool init(std::function<void(Node*)> fn);
  CallFuncN* clone() const override;

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> fn_;
};

}  // namespace eng
