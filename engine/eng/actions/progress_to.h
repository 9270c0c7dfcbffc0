// Driving a node's percentage (a progress bar) over time.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// A node with a fill percentage, 0..100. Progress actions drive nodes that implement it.
class PercentageNode {
 public:
  virtual ~PercentageNode() = default;
  // Sets the fill, 0..100.
  virtual void setPercentage(float percentage) = 0;
  virtual float percentage() const = 0;
};

// Changes the target's percentage from its value at the first step to `to`, ending exactly there.
// On a node that has no percentage it logs one line and does nothing.
class ProgressTo : public FiniteTimeAction {
 public:
  // Autoreleased progress to `to` percent over `duration` seconds.
  static ProgressTo* create(float duration, float to);
  ProgressTo() = default;
  bool init(float duration, float to);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  ProgressTo* clone() const override;

 protected:
  PercentageNode* node_ = nullptr;
  float from_ = 0;
  float to_ = 0;
};

// Changes the target's percentage from `from` to `to`, ending exactly at `to`.
class ProgressFromTo : public ProgressTo {
 public:
  // Autoreleased progress from `from` to `to` percent over `duration` seconds.
  static ProgressFromTo* create(float duration, float from, float to);
  ProgressFromTo() = default;
  bool init(float duration, float from, float to);
  void start(Node* target) override;
  ProgressFromTo* clone() const override;

 private:
  float fixedFrom_ = 0;
};

}  // namespace eng
