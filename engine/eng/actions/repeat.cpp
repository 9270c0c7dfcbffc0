/*
 * Runs an inner action repeatedly, restarting it on the same target each time. Repeat has a known
 * length and derives the current run from its overall progress, driving the inner action through
 * update. RepeatForever has no length, so it steps the inner action's own clock and carries
 * leftover time over.
 */
#include "eng/actions/repeat.h"

#include <algorithm>

#include "eng/log.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) { return createObject<Repeat>(inner, times); }

bool Repeat::init(FiniteTimeAction* inner, unsigned times) {
  if (!inner) {
    log("Repeat: no action");
    return false;
  }
  inner_ = inner;
  times_ = times;
  total_ = static_cast<double>(inner->duration()) * times;
  setDuration(static_cast<float>(total_));
  return true;
}

void Repeat::start(Node* target) {
  FiniteTimeAction::start(target);
  completed_ = 0;
  innerStarted_ = false;
}

void Repeat::update(float t) {
  if (!target_) return;
  const double d = inner_->duration();
  const double time = t >= 1 ? total_ : t * total_;
  // With an inner action of 0.5 s run 3 times, t = 0.5 gives time 0.75: the first run is finished
  // with progress 1, then the second gets 0.5. With times_ at 0 nothing runs.
  while (completed_ < times_) {
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->start(target_);
    }
    const double begin = d * completed_;
    if (t < 1 && !reached(time, begin + d, total_)) {
      inner_->update(progressAt(time - begin, d));
      return;
    }
    inner_->update(1);
    if (!target_) return;  // stopped from a call-back inside the run
    // Cleared before the inner stop, so a stop of this action from inside that call does not stop
    // the inner one again.
    innerStarted_ = false;
    inner_->stop();
    ++completed_;
  }
}

void Repeat::stop() {
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  FiniteTimeAction::stop();
}

Repeat* Repeat::clone() const {
  FiniteTimeAction* copy = inner_->clone();
  return copy ? create(copy, times_) : nullptr;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) { return createObject<RepeatForever>(inner); }

bool RepeatForever::init(FiniteTimeAction* inner) {
  if (!inner) {
    log("RepeatForever: no action");
    return false;
  }
  inner_ = inner;
  return true;
}

void RepeatForever::start(Node* target) {
  Action::start(target);
  innerStarted_ = true;
  inner_->start(target);
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  while (target_ && inner_->isDone()) {
    // Time past the end of the run: a 0.5 s action stepped by 0.7 s leaves 0.2 s for the next.
    const double over = inner_->elapsed() - inner_->duration();
    inner_->stop();
    inner_->start(target_);
    // An action of duration 0 is done after each step, so without this return the loop would not
    // end.
    if (inner_->duration() <= 0) return;  // its next run is the next frame's step
    // The slack in reached can end a run slightly early, which makes the leftover a little
    // negative.
    inner_->step(static_cast<float>(std::max(0.0, over)));
  }
}

void RepeatForever::stop() {
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  Action::stop();
}

RepeatForever* RepeatForever::clone() const {
  FiniteTimeAction* copy = inner_->clone();
  return copy ? create(copy) : nullptr;
}

}  // namespace eng
