/*
 * Runs child actions side by side on a single progress value. init takes the longest child
 * duration as its own, start starts each child, and update converts t to seconds and feeds them to
 * the children still marked in running_. stop ends those that remain marked.
 */
#include "eng/actions/spawn.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(const std::vector<Action*>& actions) { return createObject<Spawn>(actions); }

bool Spawn::init(const std::vector<Action*>& actions) {
  if (!collect(actions, actions_, "Spawn")) return false;
  total_ = 0;
  for (const auto& a : actions_) total_ = std::max(total_, static_cast<double>(a->duration()));
  running_.assign(actions_.size(), false);
  setDuration(static_cast<float>(total_));
  return true;
}

void Spawn::start(Node* target) {
  FiniteTimeAction::start(target);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // Marked before the child starts, so that stop() also reaches a child whose start is under
    // way.
    running_[i] = true;
    actions_[i]->start(target);
  }
}

void Spawn::update(float t) {
  const double time = t >= 1 ? total_ : t * total_;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!target_) return;  // a call-back of an earlier action stopped this spawn
    if (!running_[i]) continue;
    FiniteTimeAction* child = actions_[i].get();
    // With durations 1 and 3, t = 0.5 is second 1.5: the first child gets its final update and
    // stops, the second is halfway. Unmarked children are skipped from then on.
    if (t < 1 && !reached(time, child->duration(), total_)) {
      child->update(progressAt(time, child->duration()));
      continue;
    }
    child->update(1);
    if (!target_) return;
    running_[i] = false;
    child->stop();
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!running_[i]) continue;
    running_[i] = false;
    actions_[i]->stop();
  }
  FiniteTimeAction::stop();
}

Spawn* Spawn::clone() const {
  std::vector<Action*> copies;
  for (const auto& a : actions_) {
    Action* c = a->clone();
    if (!c) return nullptr;
    copies.push_back(c);
  }
  return create(copies);
}

}  // namespace eng
