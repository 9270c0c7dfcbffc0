/*
 * Plays child actions one after another on a single progress value. init turns the child durations
 * into running end times, start rewinds to the first child, and update maps t to seconds and works
 * on from the current child. stop ends the child in progress, if one has started, before the base
 * class stops.
 */
#include "eng/actions/sequence.h"

namespace eng {

Sequence* Sequence::create(std::span<Action* const> actions) { return createObject<Sequence>(actions); }

bool Sequence::init(std::span<Action* const> actions) {
  if (!collect(actions, actions_, "Sequence")) return false;
  ends_.clear();
  ends_.reserve(actions_.size());
  total_ = 0;
  for (const auto& a : actions_) {
    total_ += a->duration();
    ends_.push_back(total_);
  }
  setDuration(static_cast<float>(total_));
  return true;
}

void Sequence::start(Node* target) {
  FiniteTimeAction::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float t) {
  if (!target_) return;
  const double time = t >= 1 ? total_ : t * total_;
  // With durations 1, 0 and 2 the ends are 1, 1 and 3; a first step at t = 0.5 is second 1.5, so
  // two children finish and the third starts 0.5 seconds in.
  while (current_ < actions_.size()) {
    FiniteTimeAction* child = actions_[current_].get();
    if (!currentStarted_) {
      currentStarted_ = true;
      child->start(target_);
    }
    const double begin = current_ == 0 ? 0 : ends_[current_ - 1];
    if (t < 1 && !reached(time, ends_[current_], total_)) {
      child->update(progressAt(time - begin, child->duration()));
      return;
    }
    child->update(1);
    // A call-back in the child may have stopped this sequence (stopped the node's actions or
    // removed the node); stop() has then ended the child already.
    if (!target_) return;
    // Cleared before the child stops, so a nested stop() cannot stop it twice.
    currentStarted_ = false;
    child->stop();
    ++current_;
  }
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) {
    currentStarted_ = false;
    actions_[current_]->stop();
  }
  FiniteTimeAction::stop();
}

Sequence* Sequence::clone() const {
  std::vector<Action*> copies;
  for (const auto& a : actions_) {
    Action* c = a->clone();
    if (!c) return nullptr;
    copies.push_back(c);
  }
  return create(copies);
}

}  // namespace eng
