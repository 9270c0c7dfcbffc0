#include "eng/scheduler.h"

#include <algorithm>

#include "eng/object.h"

namespace eng {

namespace {
// Timers are due when the clock is within this much of their due time, so that intervals that
// are whole numbers of frames fire on the frame they name despite rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

struct Scheduler::Timer {
  Object* target;
  std::string key;
  std::function<void(float)> fn;
  double interval;
  unsigned repeatsLeft;  // calls still to come after the next one (kRepeatForever: for ever)
  double due;            // scheduler time of the next call
  double lastCall;       // scheduler time of the previous call (or of scheduling)
  double pausedAt = 0;
  std::uint64_t seq;
  bool paused;
  bool dead = false;
};

struct Scheduler::Update {
  Object* target;
  std::function<void(float)> fn;
  bool paused;
  bool dead = false;
};

struct Scheduler::TargetEntries {
  std::vector<Timer*> timers;
  Update* update = nullptr;
  bool paused = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntries* Scheduler::entriesFor(const Object* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : it->second.get();
}

Scheduler::TargetEntries& Scheduler::entriesOrCreate(Object* target) {
  auto& slot = targets_[target];
  if (!slot) slot = std::make_unique<TargetEntries>();
  return *slot;
}

void Scheduler::forgetTargetIfEmpty(Object* target) {
  auto it = targets_.find(target);
  if (it != targets_.end() && it->second->timers.empty() && !it->second->update) targets_.erase(it);
}

void Scheduler::scheduleUpdate(Object* target, std::function<void(float)> fn, bool paused) {
  TargetEntries& e = entriesOrCreate(target);
  if (e.update) {
    e.update->fn = std::move(fn);
    return;
  }
  auto u = std::make_unique<Update>(Update{target, std::move(fn), paused});
  e.update = u.get();
  updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e || !e->update) return;
  e->update->dead = true;
  e->update = nullptr;
  updatesDirty_ = true;
  if (!runningUpdates_) compactUpdates();
  forgetTargetIfEmpty(target);
}

void Scheduler::schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, bool paused) {
  TargetEntries& e = entriesOrCreate(target);
  for (Timer* t : e.timers) {
    if (t->key != key) continue;
    // Same callback again: update the one timer.
    t->fn = std::move(fn);
    t->interval = interval;
    t->repeatsLeft = repeat;
    t->due = t->lastCall + (delay > 0 ? delay : interval);
    return;
  }
  auto t = std::make_unique<Timer>();
  t->target = target;
  t->key = key;
  t->fn = std::move(fn);
  t->interval = interval;
  t->repeatsLeft = repeat;
  t->lastCall = now_;
  t->due = now_ + (delay > 0 ? delay : interval);
  t->pausedAt = now_;
  t->seq = nextSeq_++;
  t->paused = paused;
  e.timers.push_back(t.get());
  timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Object* target, const std::string& key) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  auto it = std::find_if(e->timers.begin(), e->timers.end(), [&](Timer* t) { return t->key == key; });
  if (it == e->timers.end()) return;
  (*it)->dead = true;
  e->timers.erase(it);
  timersDirty_ = true;
  if (!runningTimers_) compactTimers();
  forgetTargetIfEmpty(target);
}

bool Scheduler::isScheduled(const Object* target, const std::string& key) const {
  TargetEntries* e = entriesFor(target);
  if (!e) return false;
  return std::any_of(e->timers.begin(), e->timers.end(), [&](Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  for (Timer* t : e->timers) t->dead = true;
  if (!e->timers.empty()) timersDirty_ = true;
  if (e->update) {
    e->update->dead = true;
    updatesDirty_ = true;
  }
  targets_.erase(target);
  if (!runningTimers_) compactTimers();
  if (!runningUpdates_) compactUpdates();
}

void Scheduler::pauseTarget(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  e->paused = true;
  for (Timer* t : e->timers) {
    if (t->paused) continue;
    t->paused = true;
    t->pausedAt = now_;
  }
  if (e->update) e->update->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  e->paused = false;
  for (Timer* t : e->timers) {
    if (!t->paused) continue;
    // The clock of a paused timer stands still: shift it by the time it was paused.
    double away = now_ - t->pausedAt;
    t->due += away;
    t->lastCall += away;
    t->paused = false;
  }
  if (e->update) e->update->paused = false;
}

bool Scheduler::isTargetPaused(const Object* target) const {
  TargetEntries* e = entriesFor(target);
  return e && e->paused;
}

std::size_t Scheduler::timerCount() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->dead; }));
}

std::size_t Scheduler::updateCount() const {
  return static_cast<std::size_t>(
      std::count_if(updates_.begin(), updates_.end(), [](auto& u) { return !u->dead; }));
}

void Scheduler::advance(float dt) { now_ += dt; }

void Scheduler::runUpdates(float dt) {
  runningUpdates_ = true;
  // Updates scheduled during this pass wait for the next frame.
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Update* u = updates_[i].get();
    if (u->dead || u->paused) continue;
    Object* target = u->target;
    target->retain();
    auto fn = u->fn;  // the update may replace or remove itself
    fn(dt);
    target->release();
  }
  runningUpdates_ = false;
  if (updatesDirty_) compactUpdates();
}

void Scheduler::runTimers() {
  runningTimers_ = true;
  // Timers scheduled during this pass are not due in it.
  std::vector<Timer*> due;
  for (auto& t : timers_) {
    if (!t->dead && !t->paused && t->due <= now_ + kDueSlack) due.push_back(t.get());
  }
  auto order = [](const Timer* a, const Timer* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; };
  if (!std::is_sorted(due.begin(), due.end(), order)) std::sort(due.begin(), due.end(), order);
  for (Timer* t : due) {
    // A call earlier in this pass may have unscheduled or paused it.
    if (t->dead || t->paused) continue;
    float dt = static_cast<float>(now_ - t->lastCall);
    t->lastCall = now_;
    bool last = t->repeatsLeft == 0;
    if (!last) {
      if (t->repeatsLeft != kRepeatForever) --t->repeatsLeft;
      t->due = now_ + t->interval;
    }
    Object* target = t->target;
    target->retain();
    auto fn = t->fn;  // the call may reschedule or remove its own timer
    if (last) unschedule(target, t->key);
    fn(dt);
    target->release();
  }
  runningTimers_ = false;
  if (timersDirty_) compactTimers();
}

void Scheduler::compactTimers() {
  std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
  timersDirty_ = false;
}

void Scheduler::compactUpdates() {
  std::erase_if(updates_, [](const std::unique_ptr<Update>& u) { return u->dead; });
  updatesDirty_ = false;
}

}  // namespace eng
