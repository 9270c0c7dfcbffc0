/*
 * Keeps the clock of timed actions and turns elapsed seconds into progress for update. Start
 * resets the clock, step advances it, and isDone decides when progress becomes 1. Instant actions
 * use the same path but run execute once per start.
 */
#include "eng/actions/finite_time_action.h"

#include <algorithm>

#include "eng/log.h"

namespace eng {

void FiniteTimeAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  stepped_ = false;
}

void FiniteTimeAction::step(float dt) {
  elapsed_ += std::max(0.0f, dt);
  stepped_ = true;
  const bool done = isDone();
  // Passing 1 when done gives exact end values and avoids dividing by a duration of 0, which is
  // always done here.
  update(done ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool FiniteTimeAction::isDone() const { return stepped_ && reached(elapsed_, duration_, duration_); }

float FiniteTimeAction::progressAt(double local, double duration) {
  if (duration <= 0) return 1;
  return static_cast<float>(std::clamp(local / duration, 0.0, 1.0));
}

bool FiniteTimeAction::collect(std::span<Action* const> actions, std::vector<Ptr<FiniteTimeAction>>& out,
                               const char* who) {
  out.clear();
  out.reserve(actions.size());
  if (actions.empty()) {
    log("%s: no actions", who);
    return false;
  }
  for (Action* a : actions) {
    auto* finite = dynamic_cast<FiniteTimeAction*>(a);
    if (!finite) {
      log("%s: %s action", who, a ? "an endless" : "a null");
      // Drops the actions already taken, so a failed call leaves no partial list.
      out.clear();
      return false;
    }
    out.emplace_back(finite);
  }
  return true;
}

void FiniteTimeAction::setDuration(float seconds) { duration_ = std::max(0.0f, seconds); }

void InstantAction::start(Node* target) {
  FiniteTimeAction::start(target);
  done_ = false;
}

void InstantAction::update(float) {
  if (done_) return;
  // Set before execute, so a nested update cannot run it twice.
  done_ = true;
  execute();
}

}  // namespace eng
