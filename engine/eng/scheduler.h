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
  void unscheduleUpdate(Object* target);
  // Timer under (target, key): fn(dt) every `interval` seconds (0: every frame), `repeat` extra
  // times after the first (kRepeatForever: for ever), the first call `delay` seconds from now (or
  // `interval` when delay is 0). dt is the running time since the timer's previous call.
  // Scheduling an existing (target, key) updates that timer; there is never a second one.
  void schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval,
                unsigned repeat, float delay, bool paused);
  void unschedule(Object* target, const std::string& key);
  bool isScheduled(const Object* target, const std::string& key) const;
  // Removes every timer and the update of target.
  void unscheduleAllForTarget(Object* target);
  // A paused target's updates and timers do not run, and its timers' clocks stand still.
  void pauseTarget(Object* target);
  void resumeTarget(Object* target);
  bool isTargetPaused(const Object* target) const;
  // Number of live timers and updates (tests, benchmarks).
  std::size_t timerCount() const;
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
  TargetEntries* entriesFor(const Object* target) const;
  TargetEntries& entriesOrCreate(Object* target);
  void forgetTargetIfEmpty(Object* target);
  void compactTimers();
  void compactUpdates();

  double now_ = 0;
  std::uint64_t nextSeq_ = 1;
  // First sequence number handed out in the current frame (timers from it on wait a frame).
  std::uint64_t frameFirstSeq_ = 1;
  Timer* callingTimer_ = nullptr;
  Update* callingUpdate_ = nullptr;
  std::vector<Timer*> dueScratch_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Update>> updates_;
  std::unordered_map<const Object*, std::unique_ptr<TargetEntries>> targets_;
  bool runningTimers_ = false;
  bool runningUpdates_ = false;
  bool timersDirty_ = false;
  bool updatesDirty_ = false;
};

}  // namespace eng
