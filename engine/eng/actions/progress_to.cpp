/*
 * Drives the percentage of a node that implements PercentageNode. Start looks up that interface
 * and reads the starting value, update writes the blend, and stop forgets the node. ProgressFromTo
 * differs only in replacing the starting value.
 */
#include "eng/actions/progress_to.h"

#include "eng/actions/interpolate.h"
#include "eng/log.h"
#include "eng/node.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float to) { return createObject<ProgressTo>(duration, to); }

bool ProgressTo::init(float duration, float to) {
  setDuration(duration);
  to_ = to;
  return true;
}

void ProgressTo::start(Node* target) {
  FiniteTimeAction::start(target);
  // PercentageNode is not derived from Node, so this cast crosses to another base of the same
  // object; null turns later updates into no-ops.
  node_ = dynamic_cast<PercentageNode*>(target);
  if (!node_) {
    log("ProgressTo: the target has no percentage");
    return;
  }
  from_ = node_->percentage();
}

void ProgressTo::update(float t) {
  if (target_ && node_) node_->setPercentage(interpolate::lerp(from_, to_, t));
}

void ProgressTo::stop() {
  node_ = nullptr;
  FiniteTimeAction::stop();
}

ProgressTo* ProgressTo::clone() const { return create(duration(), to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
  return createObject<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
  fixedFrom_ = from;
  return ProgressTo::init(duration, to);
}

void ProgressFromTo::start(Node* target) {
  ProgressTo::start(target);
  // Must follow the base start, which has just stored the node's current percentage in from_.
  from_ = fixedFrom_;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration(), fixedFrom_, to_); }

}  // namespace eng
