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
  Object* target = nullptr;
  std::string key;
  std::function<void(float)> fn;
  // A new fn given while fn runs (re-scheduled from its own call); swapped in when the call returns.
  std::function<void(float)> nextFn;
  bool hasNextFn = false;
  double interval = 0;
  unsigned repeatsLeft = 0;  // calls still to come after the next one (kRepeatForever: for ever)
  double due = 0;            // scheduler time of the next call
  double lastCall = 0;       // scheduler time of the previous call (or of scheduling)
  double pausedAt = 0;
  std::uint64_t seq = 0;
  bool paused = false;
  bool dead = false;
};

struct Scheduler::Update {
  Object* target = nullptr;
  std::function<void(float)> fn;
  bool paused = false;
  bool dead = false;
  std::function<void(float)> nextFn;  // as Timer::nextFn
  bool hasNextFn = false;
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
    if (e.update == callingUpdate_) {
      e.update->nextFn = std::move(fn);
      e.update->hasNextFn = true;
    } else {
      e.update->fn = std::move(fn);
    }
    return;
  }
  auto u = std::make_unique<Update>();
  u->target = target;
  u->fn = std::move(fn);
  u->paused = paused;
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
    // Same callback again: update the one timer, its clock counting on from its previous call.
    if (t == callingTimer_) {
      t->nextFn = std::move(fn);
      t->hasNextFn = true;
    } else {
      t->fn = std::move(fn);
    }
    t->interval = interval;
    t->repeatsLeft = repeat;
    t->due = t->lastCall + (delay > 0 ? delay : interval);
    if (t->paused && !paused) {
      double away = now_ - t->pausedAt;
      t->due += away;
      t->lastCall += away;
      t->paused = false;
    } else if (!t->paused && paused) {
      t->paused = true;
      t->pausedAt = now_;
    }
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

void Scheduler::advance(float dt) {
  now_ += dt;
  frameFirstSeq_ = nextSeq_;
}

void Scheduler::runUpdates(float dt) {
  runningUpdates_ = true;
  // Scheduled during this pass: from the next frame. Unscheduled: skipped at once (dead flag);
  // entries are dropped after the pass.
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Update* u = updates_[i].get();
    if (u->dead || u->paused) continue;
    // The target is held for the call: the update may remove and release its own node.
    Object* target = u->target;
    target->retain();
    callingUpdate_ = u;
    u->fn(dt);
    callingUpdate_ = nullptr;
    if (u->hasNextFn) {
      u->fn = std::move(u->nextFn);
      u->nextFn = nullptr;
      u->hasNextFn = false;
    }
    target->release();
  }
  runningUpdates_ = false;
  if (updatesDirty_) compactUpdates();
}

void Scheduler::runTimers() {
  runningTimers_ = true;
  // Scheduled during this frame (also by a call in this pass): not due before the next frame.
  // Unscheduled or paused by an earlier call of this pass: skipped. Dead timers are dropped after.
  std::vector<Timer*>& due = dueScratch_;
  due.clear();
  for (auto& t : timers_) {
    if (!t->dead && !t->paused && t->seq < frameFirstSeq_ && t->due <= now_ + kDueSlack) due.push_back(t.get());
  }
  auto order = [](const Timer* a, const Timer* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; };
  if (!std::is_sorted(due.begin(), due.end(), order)) std::sort(due.begin(), due.end(), order);
  for (Timer* t : due) {
    if (t->dead || t->paused) continue;
    float dt = static_cast<float>(now_ - t->lastCall);
    t->lastCall = now_;
    bool last = t->repeatsLeft == 0;
    if (!last) {
      if (t->repeatsLeft != kRepeatForever) --t->repeatsLeft;
      t->due = now_ + t->interval;
    }
    // The target is held for the call: the timer may remove and release its own node.
    Object* target = t->target;
    target->retain();
    // A last call unschedules first, so that the call may schedule the same callback afresh.
    if (last) unschedule(target, t->key);
    callingTimer_ = t;
    t->fn(dt);
    callingTimer_ = nullptr;
    if (t->hasNextFn) {
      t->fn = std::move(t->nextFn);
      t->nextFn = nullptr;
      t->hasNextFn = false;
    }
    target->release();
  }
  due.clear();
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
