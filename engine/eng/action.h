// Base of every action: a change applied to a node over frames.
#pragma once

#include "eng/object.h"

namespace eng {

class Node;

// An action is run by the action manager on one target node. Its first step is in the frame
// after it was started; start() is called at that first step, so "to" actions read their start
// value then.
class Action : public Object {
 public:
  Action() = default;
  // Binds the action to target and reads its start values; called at the first step.
  virtual void start(Node* target) { target_ = target; }
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // True once the action has nothing more to do.
  virtual bool isDone() const = 0;
  // Called once when the action ends or is stopped; leaves the target's properties as they are.
  virtual void stop() { target_ = nullptr; }
  // A fresh, unstarted copy, or null for actions that cannot be copied.
  virtual Action* clone() const { return nullptr; }
  // Node the action runs on (null before start and after stop).
  Node* target() const { return target_; }
  // Number that finds the action on its node (-1: none).
  void setTag(int tag) { tag_ = tag; }
  // The action's tag (-1: none).
  int tag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
};

}  // namespace eng
