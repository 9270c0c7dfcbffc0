#include "eng/scheduler.h"

#include <algorithm>
#include <cstddef>

#include "eng/object.h"
#include "eng/record_pool.h"

namespace eng {

namespace {
// Timers are due when the clock is within this much of their due time, so that intervals that
// are whole numbers of frames fire on the frame they name despite rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

// Hot fields first: the due scan of every frame reads the first cache line only.
struct Scheduler::Timer {
  static void* operator new(std::size_t size);
  static void operator delete(void* p);
  static RecordPool<Timer>& pool();
  double due = 0;  // scheduler time of the next call
  std::uint64_t seq = 0;
  bool dead = false;
  bool paused = false;
  bool hasNextFn = false;
  unsigned repeatsLeft = 0;  // calls still to come after the next one (kRepeatForever: for ever)
  double lastCall = 0;       // scheduler time of the previous call (or of scheduling)
  double interval = 0;
  Object* target = nullptr;
  std::function<void(float)> fn;
  double pausedAt = 0;
  std::string key;
  std::size_t slot = 0;  // index in timers_
  // A new fn given while fn runs (re-scheduled from its own call); swapped in when the call returns.
  std::function<void(float)> nextFn;
};

// Kept by value in scheduling order, so that the per-frame pass walks one block of memory.
struct Scheduler::Update {
  bool dead = false;
  bool paused = false;
  bool hasNextFn = false;
  Object* target = nullptr;
  TargetEntries* owner = nullptr;  // its target's entries (meaningful while not dead)
  std::function<void(float)> fn;
  std::function<void(float)> nextFn;  // as Timer::nextFn
};

struct Scheduler::TargetEntries {
  std::vector<Timer*> timers;
  // Index of the target's update in updates_ (or in newUpdates_ when updateIsNew); kNone: none.
  std::size_t update = kNone;
  bool updateIsNew = false;
  bool paused = false;
};

RecordPool<Scheduler::Timer>& Scheduler::Timer::pool() {
  static RecordPool<Timer> records;
  return records;
}

void* Scheduler::Timer::operator new(std::size_t size) {
  (void)size;
  return pool().take();
}

void Scheduler::Timer::operator delete(void* p) { pool().give(p); }

inline void Scheduler::sync(Timer* t) {
  Slot& slot = timers_[t->slot];
  slot.due = t->due;
  slot.runnable = !t->dead && !t->paused;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntries* Scheduler::entriesFor(const Object* target) const {
  if (target && !target->scheduled_) return nullptr;
  auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : it->second.get();
}

Scheduler::TargetEntries& Scheduler::entriesOrCreate(Object* target) {
  if (target) target->scheduled_ = true;
  auto& slot = targets_[target];
  if (!slot) slot = std::make_unique<TargetEntries>();
  return *slot;
}

void Scheduler::forgetTargetIfEmpty(Object* target) {
  auto it = targets_.find(target);
  if (it != targets_.end() && it->second->timers.empty() && it->second->update == kNone) targets_.erase(it);
}

Scheduler::Update* Scheduler::updateOf(const TargetEntries& e) {
  if (e.update == kNone) return nullptr;
  return e.updateIsNew ? &newUpdates_[e.update] : &updates_[e.update];
}

void Scheduler::scheduleUpdate(Object* target, std::function<void(float)> fn, bool paused) {
  TargetEntries& e = entriesOrCreate(target);
  if (Update* u = updateOf(e)) {
    if (u == callingUpdate_) {
      u->nextFn = std::move(fn);
      u->hasNextFn = true;
    } else {
      u->fn = std::move(fn);
    }
    return;
  }
  // Scheduled during the pass: set aside (updates_ must not move while it is walked) and run
  // from the next frame.
  std::vector<Update>& list = runningUpdates_ ? newUpdates_ : updates_;
  Update& u = list.emplace_back();
  u.target = target;
  u.owner = &e;
  u.fn = std::move(fn);
  u.paused = paused;
  e.update = list.size() - 1;
  e.updateIsNew = runningUpdates_;
}

void Scheduler::unscheduleUpdate(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  Update* u = updateOf(*e);
  if (!u) return;
  u->dead = true;
  e->update = kNone;
  ++deadUpdates_;
  forgetTargetIfEmpty(target);
  compactIfWorthIt();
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
    sync(t);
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
  t->slot = timers_.size();
  e.timers.push_back(t.get());
  Object* owner = t->target;
  timers_.push_back({t->due, t->seq, !paused, owner, std::move(t)});
}

void Scheduler::unschedule(Object* target, const std::string& key) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  auto it = std::find_if(e->timers.begin(), e->timers.end(), [&](Timer* t) { return t->key == key; });
  if (it == e->timers.end()) return;
  (*it)->dead = true;
  sync(*it);
  e->timers.erase(it);
  ++deadTimers_;
  compactIfWorthIt();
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
  for (Timer* t : e->timers) {
    t->dead = true;
    sync(t);
  }
  deadTimers_ += e->timers.size();
  if (Update* u = updateOf(*e)) {
    u->dead = true;
    ++deadUpdates_;
  }
  targets_.erase(target);
  compactIfWorthIt();
}

void Scheduler::pauseTarget(Object* target) {
  TargetEntries* e = entriesFor(target);
  if (!e) return;
  e->paused = true;
  for (Timer* t : e->timers) {
    if (t->paused) continue;
    t->paused = true;
    t->pausedAt = now_;
    sync(t);
  }
  if (Update* u = updateOf(*e)) u->paused = true;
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
    sync(t);
  }
  if (Update* u = updateOf(*e)) u->paused = false;
}

bool Scheduler::isTargetPaused(const Object* target) const {
  TargetEntries* e = entriesFor(target);
  return e && e->paused;
}

std::size_t Scheduler::timerCount() const { return timers_.size() - deadTimers_; }

std::size_t Scheduler::updateCount() const { return updates_.size() + newUpdates_.size() - deadUpdates_; }

void Scheduler::advance(float dt) {
  now_ += dt;
  frameFirstSeq_ = nextSeq_;
}

void Scheduler::runUpdates(float dt) {
  runningUpdates_ = true;
  // Scheduled during this pass: set aside, from the next frame. Unscheduled: skipped at once
  // (dead flag); entries are dropped after the pass.
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Update& u = updates_[i];
    if (u.dead || u.paused) continue;
    // The target is held for the call: the update may remove and release its own node.
    Object* target = u.target;
    target->retain();
    callingUpdate_ = &u;
    u.fn(dt);
    callingUpdate_ = nullptr;
    if (u.hasNextFn) {
      u.fn = std::move(u.nextFn);
      u.nextFn = nullptr;
      u.hasNextFn = false;
    }
    target->release();
  }
  runningUpdates_ = false;
  if (!newUpdates_.empty()) {
    for (Update& u : newUpdates_) {
      if (u.dead) {
        --deadUpdates_;
        continue;
      }
      u.owner->update = updates_.size();
      u.owner->updateIsNew = false;
      updates_.push_back(std::move(u));
    }
    newUpdates_.clear();
  }
  if (deadUpdates_ > 0) compactUpdates();
}

void Scheduler::runTimers() {
  runningTimers_ = true;
  // Scheduled during this frame (also by a call in this pass): not due before the next frame.
  // Unscheduled or paused by an earlier call of this pass: skipped. Dead timers are dropped after.
  std::vector<DueTimer>& due = dueScratch_;
  due.clear();
  // The scan reads the compact slots only; the records are first touched when they run.
  const double limit = now_ + kDueSlack;
  for (const Slot& slot : timers_) {
    if (slot.runnable && slot.seq < frameFirstSeq_ && slot.due <= limit)
      due.push_back({slot.due, slot.seq, slot.timer.get(), slot.target});
  }
  auto order = [](const DueTimer& a, const DueTimer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; };
  if (!std::is_sorted(due.begin(), due.end(), order)) std::sort(due.begin(), due.end(), order);
  const std::size_t dueCount = due.size();
  for (std::size_t i = 0; i < dueCount; ++i) {
    Timer* t = due[i].timer;
    if (t->dead || t->paused) continue;
    float dt = static_cast<float>(now_ - t->lastCall);
    t->lastCall = now_;
    bool last = t->repeatsLeft == 0;
    if (!last) {
      if (t->repeatsLeft != kRepeatForever) --t->repeatsLeft;
      t->due = now_ + t->interval;
      sync(t);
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
  if (deadTimers_ > 0) compactTimers();
}

void Scheduler::compactIfWorthIt() {
  // Between passes the lists are compacted only once the dead make up half of them, so that
  // removing many targets one by one (a scene torn down) costs linear time, not quadratic.
  if (!runningTimers_ && deadTimers_ > 64 && deadTimers_ * 2 > timers_.size()) compactTimers();
  if (!runningUpdates_ && newUpdates_.empty() && deadUpdates_ > 64 && deadUpdates_ * 2 > updates_.size())
    compactUpdates();
}

void Scheduler::compactTimers() {
  std::erase_if(timers_, [](const Slot& slot) { return slot.timer->dead; });
  for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i].timer->slot = i;
  deadTimers_ = 0;
}

void Scheduler::compactUpdates() {
  std::erase_if(updates_, [](const Update& u) { return u.dead; });
  for (std::size_t i = 0; i < updates_.size(); ++i) updates_[i].owner->update = i;
  deadUpdates_ = 0;
}

}  // namespace eng
