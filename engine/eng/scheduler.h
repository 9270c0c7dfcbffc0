// Per-frame updates and interval / one-shot timers, owned by the director.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;

// Repeat count of a timer that runs until it is unscheduled.
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Registers fn(dt) to run every frame for target, after the updates scheduled before it.
  // A target holds at most one update; scheduling it again replaces fn.
  void scheduleUpdate(Object* target, std::function<void(float)> fn, bool paused);
  // Removes target's per-frame update (also from inside it).
  void unscheduleUpdate(Object* target);
  // Timer under (target, key): fn(dt) every `interval` seconds (0: every frame), `repeat` extra
  // times after the first (kRepeatForever: for ever), the first call `delay` seconds from now (or
  // `interval` when delay is 0). dt is the running time since the timer's previous call.
  // Scheduling an existing (target, key) updates that timer; there is never a second one. A timer
  // made during a frame is first due in a later frame (its first dt is never 0).
  void schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                float delay, bool paused);
  // Removes the timer under (target, key) (also from inside its own call).
  void unschedule(Object* target, const std::string& key);
  // True while a timer runs under (target, key).
  bool isScheduled(const Object* target, const std::string& key) const;
  // Removes every timer and the update of target.
  void unscheduleAllForTarget(Object* target);
  // A paused target's updates and timers do not run, and its timers' clocks stand still.
  void pauseTarget(Object* target);
  // Lets a paused target's updates and timers run again; their clocks go on from where they stood.
  void resumeTarget(Object* target);
  // True while target is paused (and has updates or timers).
  bool isTargetPaused(const Object* target) const;
  // Number of live timers and updates (tests, benchmarks).
  std::size_t timerCount() const;
  // Number of live per-frame updates.
  std::size_t updateCount() const;

  // Frame phases, called by the director in this order.
  // Advances the scheduler's clock by dt seconds.
  void advance(float dt);
  // Runs the per-frame updates.
  void runUpdates(float dt);
  // Runs the timers that are due, by due time, then scheduling order.
  void runTimers();
  // Seconds of scheduler time since it was made.
  double now() const { return now_; }

 private:
  struct Timer;
  struct Update;
  struct TargetEntries;
  // What the due scan of runTimers() reads of a timer, kept beside it in scheduling order so that
  // the scan walks one block of memory and never touches the timer records. The rule: every change
  // to a timer's due time, dead flag or paused flag is followed by sync(timer) before the next
  // scan. The scan trusts the slot alone; a change left unsynced runs a dead or paused timer, or
  // skips a due one. (A timer's sequence number and target never change after scheduling.)
  struct Slot {
    double due;
    std::uint64_t seq;
    bool runnable;  // neither dead nor paused
    Object* target;
    std::unique_ptr<Timer> timer;
  };
  struct DueTimer {
    double due;
    std::uint64_t seq;
    Timer* timer;
    Object* target;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  Update* updateOf(const TargetEntries& e);
  // Copies a timer's due time and state into its slot (the rule at Slot).
  void sync(Timer* t);
  TargetEntries* entriesFor(const Object* target) const;
  TargetEntries& entriesOrCreate(Object* target);
  void forgetTargetIfEmpty(Object* target);
  void compactIfWorthIt();
  void compactTimers();
  void compactUpdates();

  double now_ = 0;
  std::uint64_t nextSeq_ = 1;
  // First sequence number handed out in the current frame (timers from it on wait a frame).
  std::uint64_t frameFirstSeq_ = 1;
  Timer* callingTimer_ = nullptr;
  Update* callingUpdate_ = nullptr;
  std::vector<DueTimer> dueScratch_;
  std::vector<Slot> timers_;
  std::vector<Update> updates_;
  std::vector<Update> newUpdates_;  // scheduled during the update pass
  std::unordered_map<const Object*, std::unique_ptr<TargetEntries>> targets_;
  bool runningTimers_ = false;
  bool runningUpdates_ = false;
  // Entries marked dead and not yet dropped from timers_ / updates_.
  std::size_t deadTimers_ = 0;
  std::size_t deadUpdates_ = 0;
};

}  // namespace eng
