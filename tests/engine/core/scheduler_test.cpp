/*
 * Moves the scheduler on by set times and records which functions run, in what order and with what
 * dt. Updates run once a frame in the order they were scheduled; timers have a key or a member
 * function and run by due time. Entries are made on the scheduler directly or through a node, and
 * then the director or the test environment steps time forward. Later tests change the entries
 * from inside a running call, pause their targets, or take the nodes out of the scene, where the
 * life of a node and that of its entries meet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::kRepeatForever;
using eng::Node;
using eng::Ptr;
using eng::Scheduler;
using eng::testkit::kFrame;

class SchedulerTest : public tw::SceneTest {
 protected:
  Scheduler& scheduler() { return Director::instance().scheduler(); }
};

TEST_F(SchedulerTest, UpdatesRunInTheOrderTheyWereScheduled) {
  std::string calls;
  Node* a = addNode();
  Node* b = addNode();
  Node* c = addNode();
  // The nodes were created as a, b, c but are scheduled as b, a, c, so an order taken from
  // creation or from the scene would show. The last argument is the paused state: false lets the
  // entry run.
  scheduler().scheduleUpdate(
      b, [&](float) { calls += "b"; }, false);
  scheduler().scheduleUpdate(
      a, [&](float) { calls += "a"; }, false);
  scheduler().scheduleUpdate(
      c, [&](float) { calls += "c"; }, false);
  env.stepFrames(1);
  EXPECT_EQ(calls, "bac");
  // Scheduled again after removal: last in line.
  scheduler().unscheduleUpdate(b);
  scheduler().scheduleUpdate(
      b, [&](float) { calls += "B"; }, false);
  calls.clear();
  env.stepFrames(1);
  EXPECT_EQ(calls, "acB");
  // Scheduling an update that exists replaces its function and keeps its place.
  scheduler().scheduleUpdate(
      a, [&](float) { calls += "A"; }, false);
  calls.clear();
  env.stepFrames(1);
  EXPECT_EQ(calls, "AcB");
  EXPECT_EQ(scheduler().updateCount(), 3u);
}

TEST_F(SchedulerTest, TimersRunByDueTimeThenSchedulingOrder) {
  std::string calls;
  Node* n = addNode();
  // Interval 0 and repeat 0 make one call after the delay. The key is captured by value, because
  // this parameter is gone by the time the timer runs.
  auto once = [&](const char* key, float delay) {
    scheduler().schedule(
        n, key, [&calls, key](float) { calls += key; }, 0, 0, delay, false);
  };
  once("X", 0.3f);
  once("Y", 0.1f);
  once("Z", 0.2f);
  once("W", 0.1f);  // due with Y, scheduled after it
  // One step passes all four due times, so the order has to come from sorting within a single
  // pass: Y and W at 0.1, Z at 0.2, X at 0.3.
  Director::instance().step(0.5f);
  EXPECT_EQ(calls, "YWZX");
}

TEST_F(SchedulerTest, TimerDtIsTheTimeSinceItsPreviousCall) {
  std::vector<float> dts;
  Node* n = addNode();
  n->scheduleKeyed(
      "t", [&](float dt) { dts.push_back(dt); }, 0.1f, kRepeatForever, 0);
  Director& d = Director::instance();
  // Time stands at 0.07, 0.14, 0.19, 0.29 and 0.59 after these steps. The next due time counts
  // from the actual call, not from the missed due time: 0.14 + 0.1 = 0.24. The last step spans
  // several intervals but makes one call, with the whole 0.30 as its dt.
  for (float dt : {0.07f, 0.07f, 0.05f, 0.1f, 0.3f}) d.step(dt);
  // Due at 0.1 (called at 0.14), then at 0.24 (called at 0.29), then at 0.39 (called at 0.59).
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_NEAR(dts[0], 0.14f, 1e-5);
  EXPECT_NEAR(dts[1], 0.15f, 1e-5);
  EXPECT_NEAR(dts[2], 0.30f, 1e-5);
}

struct RepeatCase {
  const char* name;
  float interval;
  // Counts the calls after the first: 3 gives four calls, 0 gives one.
  unsigned repeat;
  // Replaces the interval before the first call; with 0 the first call comes after one interval.
  float delay;
  std::vector<int> frames;  // frames (of 0.05 s) at which the timer runs, within 30 frames
};

class TimerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TimerRepeatTest, RunsAtTheExpectedFrames) {
  const RepeatCase& c = GetParam();
  Node* n = addNode();
  std::vector<int> frames;
  int frame = 0;
  n->scheduleKeyed(
      "t", [&](float) { frames.push_back(frame); }, c.interval, c.repeat, c.delay);
  // The loop counts in the outer variable, which the timer reads by reference, so each entry is
  // the number of the step that made the call.
  for (frame = 1; frame <= 30; ++frame) Director::instance().step(0.05f);
  EXPECT_EQ(frames, c.frames);
  const bool forever = c.repeat == kRepeatForever;
  EXPECT_EQ(n->isScheduledKeyed("t"), forever) << "a finished timer is gone";
}

// A frame of 0.05 s turns 0.5 s into 10 frames and 0.1 s into 2. IntervalAfterDelay thus runs at
// 10, then twice more at 12 and 14. Forever runs at 5, 15 and 25; its next call, at 35, lies past
// the 30 frames.
INSTANTIATE_TEST_SUITE_P(Core, TimerRepeatTest,
                         ::testing::Values(RepeatCase{"EveryFrame", 0, 3, 0, {1, 2, 3, 4}},
                                           RepeatCase{"IntervalNoDelay", 0.5f, 1, 0, {10, 20}},
                                           RepeatCase{"IntervalAfterDelay", 0.1f, 2, 0.5f, {10, 12, 14}},
                                           RepeatCase{"OnceAfterDelay", 0, 0, 0.25f, {5}},
                                           RepeatCase{"Forever", 0.5f, kRepeatForever, 0.25f, {5, 15, 25}}),
                         [](const ::testing::TestParamInfo<RepeatCase>& p) { return std::string(p.param.name); });

// A node with member-function timers.
class Clock : public Node {
 public:
  static Clock* create() {
    auto* c = new Clock();
    c->autorelease();
    return c;
  }
  void tick(float) { ++ticks; }
  void ring(float) { ++rings; }
  void update(float) override { ++updates; }
  int ticks = 0, rings = 0, updates = 0;
};

TEST_F(SchedulerTest, ScheduleOnceAndMemberFunctionTimers) {
  auto* clock = Clock::create();
  Director::instance().runningScene()->addChild(clock);
  clock->scheduleOnce(&Clock::ring, 0.5f);
  clock->schedule(&Clock::tick, 0.25f);
  clock->scheduleUpdate();
  // One second is 60 frames, so 60 updates; the ticks fall at 0.25, 0.5, 0.75 and 1.0 s.
  env.stepSeconds(1.0);
  EXPECT_EQ(clock->rings, 1);
  EXPECT_EQ(clock->ticks, 4);
  EXPECT_EQ(clock->updates, 60);
  EXPECT_FALSE(clock->isScheduled(&Clock::ring));
  EXPECT_TRUE(clock->isScheduled(&Clock::tick));
  clock->unschedule(&Clock::tick);
  clock->unscheduleUpdate();
  env.stepSeconds(1.0);
  EXPECT_EQ(clock->ticks, 4);
  EXPECT_EQ(clock->updates, 60);
}

TEST_F(SchedulerTest, ReschedulingOneCallbackKeepsOneTimer) {
  auto* clock = Clock::create();
  Director::instance().runningScene()->addChild(clock);
  // The member function identifies the timer, so the later calls change this one instead of adding
  // more. An interval still at 0.5 s would give 2 ticks in the second, not 4.
  clock->schedule(&Clock::tick, 0.5f);
  clock->schedule(&Clock::tick, 0.25f);
  clock->schedule(&Clock::tick, 0.25f);
  EXPECT_EQ(scheduler().timerCount(), 1u);
  env.stepSeconds(1.0);
  EXPECT_EQ(clock->ticks, 4) << "the later interval holds";

  // Re-scheduled from inside its own call: still one timer, and the new function runs next.
  int first = 0, second = 0;
  Node* n = addNode();
  n->scheduleKeyed(
      "k",
      [&](float) {
        ++first;
        n->scheduleKeyed(
            "k", [&](float) { ++second; }, 0, kRepeatForever, 0);
      },
      0, kRepeatForever, 0);
  // The first frame runs the old function, which puts the new one in its place; the other two
  // frames run the new one.
  env.stepFrames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(scheduler().timerCount(), 2u);  // clock's and n's
}

TEST_F(SchedulerTest, UnschedulingInsideTheCallbackIsSafe) {
  Node* n = addNode();
  int self = 0, other = 0, updates = 0, laterUpdates = 0;
  // Both due in the same pass; the first removes itself and the second.
  n->scheduleKeyed(
      "self",
      [&](float) {
        ++self;
        n->unscheduleKeyed("self");
        // The second timer is due in the pass now under way, so removing it must take effect
        // within that pass and not just from the next frame.
        n->unscheduleKeyed("other");
      },
      0, kRepeatForever, 0);
  n->scheduleKeyed(
      "other", [&](float) { ++other; }, 0, kRepeatForever, 0);
  // The same check for updates: m runs first and takes off both itself and the one behind it.
  Node* m = addNode();
  Node* later = addNode();
  scheduler().scheduleUpdate(
      m,
      [&](float) {
        ++updates;
        scheduler().unscheduleUpdate(m);
        scheduler().unscheduleUpdate(later);
      },
      false);
  scheduler().scheduleUpdate(
      later, [&](float) { ++laterUpdates; }, false);
  env.stepFrames(3);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(laterUpdates, 0);
  EXPECT_EQ(scheduler().timerCount(), 0u);
  EXPECT_EQ(scheduler().updateCount(), 0u);
}

TEST_F(SchedulerTest, UnscheduleAllInsideTheCallbackIsSafe) {
  Node* n = addNode();
  int calls = 0;
  n->scheduleKeyed(
      "a",
      [&](float) {
        // This timer was scheduled first, so it runs before "b" and removes both; a count of 2
        // would mean that "b" still ran in the same pass.
        ++calls;
        n->unscheduleAllCallbacks();
      },
      0, kRepeatForever, 0);
  n->scheduleKeyed(
      "b", [&](float) { ++calls; }, 0, kRepeatForever, 0);
  env.stepFrames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ATimerScheduledDuringAFrameFirstRunsInTheNextOne) {
  Node* n = addNode();
  std::vector<float> dts;
  scheduler().scheduleUpdate(
      n,
      [&](float) {
        // The update runs every frame, and the timer is gone after its single call. The test for
        // an empty list keeps a second one from being scheduled then.
        if (!n->isScheduledKeyed("once") && dts.empty())
          n->scheduleKeyed(
              "once", [&](float dt) { dts.push_back(dt); }, 0, 0, 0);
      },
      false);
  env.stepFrames(1);
  EXPECT_TRUE(dts.empty()) << "never within the frame that scheduled it, with a dt of 0";
  env.stepFrames(1);
  ASSERT_EQ(dts.size(), 1u);
  EXPECT_NEAR(dts[0], kFrame, 1e-6);
}

TEST_F(SchedulerTest, NotYetRunningTargetsWaitAndExplicitlyUnpausedTimersRun) {
  // No parent holds this node yet, so the pointer has to keep it alive when the pool is drained.
  Ptr<Node> outside = Node::create();
  int waiting = 0, free = 0;
  std::vector<float> dts;
  // Scheduled through the node, the timer waits until the node enters the running scene.
  outside->scheduleKeyed(
      "wait",
      [&](float dt) {
        ++waiting;
        dts.push_back(dt);
      },
      0.1f, kRepeatForever, 0);
  // The heart and farm clocks: explicitly not paused, on a node in no scene.
  scheduler().schedule(
      outside.get(), "free", [&](float) { ++free; }, 0.1f, kRepeatForever, 0, false);
  env.stepSeconds(1.0);
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(free, 10);
  Director::instance().runningScene()->addChild(outside.get());
  env.stepSeconds(0.5);
  EXPECT_EQ(waiting, 5) << "the interval counts from entering";
  ASSERT_FALSE(dts.empty());
  EXPECT_NEAR(dts[0], 0.1f, 1e-4) << "time out of the scene is not counted";
  outside->removeFromParent();
}

TEST_F(SchedulerTest, APausedTargetsClockStandsStill) {
  Node* n = addNode();
  std::vector<float> dts;
  n->scheduleKeyed(
      "t", [&](float dt) { dts.push_back(dt); }, 0.5f, kRepeatForever, 0);
  env.stepSeconds(0.25);
  // The 0.25 s before the pause and the 0.25 s after it add up to the interval. The 2 s between
  // them count neither towards the due time nor in dt, which is 0.5 and not 2.5.
  n->pause();
  env.stepSeconds(2.0);
  EXPECT_TRUE(dts.empty());
  n->resume();
  env.stepSeconds(0.25);
  ASSERT_EQ(dts.size(), 1u);
  EXPECT_NEAR(dts[0], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, ATimerHoldsItsNodeForTheCallOnly) {
  bool gone = false;
  struct Flagged : Node {
    bool* f;
    explicit Flagged(bool* p) : f(p) {}
    ~Flagged() override { *f = true; }
  };
  auto* n = new Flagged(&gone);
  Director::instance().runningScene()->addChild(n);
  // Gives up the reference from new, which leaves the scene as the only owner.
  n->release();
  int calls = 0;
  n->scheduleKeyed(
      "t",
      [&](float) {
        ++calls;
        // This drops the scene's reference, so just the scheduler's own hold keeps the node, and
        // gone stays false until the call has returned.
        n->removeFromParent();
        EXPECT_FALSE(gone);
      },
      0, kRepeatForever, 0);
  env.stepFrames(1);
  EXPECT_TRUE(gone);
  env.stepFrames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CleanUpUnschedulesANodeThatScheduledAndLeavesOthersAlone) {
  int updates = 0, ticks = 0, quiet = 0;
  Node* scheduled = addNode();
  Node* never = addNode();
  Node* again = addNode();
  scheduler().scheduleUpdate(
      scheduled, [&](float) { ++updates; }, false);
  scheduler().schedule(
      scheduled, "tick", [&](float) { ++ticks; }, 0, kRepeatForever, 0, false);
  // Scheduled, then everything taken off: it may schedule again and run.
  scheduler().scheduleUpdate(
      again, [&](float) { ADD_FAILURE() << "unscheduled update ran"; }, false);
  scheduler().unscheduleAllForTarget(again);
  env.stepFrames(2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(ticks, 2);
  // A node that never scheduled pauses, resumes and cleans up without a trace in the scheduler.
  Ptr<Node> keep(never);
  never->pause();
  // Nothing is recorded for a target without entries, so this reads false even though the node was
  // paused.
  EXPECT_FALSE(scheduler().isTargetPaused(never));
  never->resume();
  never->removeFromParent(true);
  // What remains is the update and the timer of the node named scheduled.
  EXPECT_EQ(scheduler().updateCount(), 1u);
  EXPECT_EQ(scheduler().timerCount(), 1u);
  scheduler().scheduleUpdate(
      again, [&](float) { ++quiet; }, false);
  scheduled->pause();
  EXPECT_TRUE(scheduler().isTargetPaused(scheduled));
  scheduled->resume();
  scheduled->removeFromParent(true);
  // The one update left belongs to again; removal with clean-up took the other node's update and
  // timer.
  EXPECT_EQ(scheduler().updateCount(), 1u);
  EXPECT_EQ(scheduler().timerCount(), 0u);
  env.stepFrames(3);
  EXPECT_EQ(updates, 2) << "cleaned up";
  EXPECT_EQ(ticks, 2) << "cleaned up";
  EXPECT_EQ(quiet, 3);
}

}  // namespace
