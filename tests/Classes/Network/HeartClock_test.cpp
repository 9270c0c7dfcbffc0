/*
 * Checks the clock that gives hearts back: below five, one returns per 600 s of countdown, and at
 * five or more the countdown stops. Stepped frames move the countdown in 0.1 s steps, and a
 * replaced DeviceDate source supplies the time spent in the background. The count is kept by the
 * clock, shown through UserData and written to the key-value store, so the tests read it from more
 * than one side.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Classes/support/time_away.h"
#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "eng/director.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

// Counts the view refreshes it is told of.
struct CountingView : ManagerHeartDelegate {
  void updateView(ManagerHeart*) override { ++updates; }
  int updates = 0;
};

class HeartClockTest : public tw::EngineTest {
 protected:
  // The replaced source refers to a local variable of the test that set it and must not be called
  // once that test is over.
  void TearDown() override { DeviceDate::setTimeSource(nullptr); }
  static void put(const char* key, const std::string& value) { eng::KeyValueStore::instance().set(key, value); }
  static std::string stored(const char* key) { return eng::KeyValueStore::instance().get(key); }
  static ManagerHeart* clock() { return ManagerHeart::sharedManagerHeart(); }
  static int hearts() { return UserData::getInstance()->getheart(); }
};

TEST_F(HeartClockTest, BelowFiveOneHeartComesBackEvery600Seconds) {
  clock()->setHeart(2);
  EXPECT_TRUE(clock()->isTimerScheduled());
  EXPECT_FLOAT_EQ(clock()->getRemainTime(), 600);
  env.stepSeconds(599);
  EXPECT_EQ(hearts(), 2);
  // The total is 600.1 s, a little over the period, so that rounding in the 0.1 s steps can't hold
  // back the heart.
  env.stepSeconds(1.1);
  EXPECT_EQ(hearts(), 3);
  EXPECT_EQ(stored("USER_DATA_HEART"), "3");
  // Two full periods bring the count from 3 to 5.
  env.stepSeconds(1200);
  EXPECT_EQ(hearts(), 5);
  // Stopped at five: no further heart, no countdown.
  env.stepSeconds(1200);
  EXPECT_EQ(hearts(), 5);
  EXPECT_FALSE(clock()->isTimerScheduled());
  EXPECT_FLOAT_EQ(clock()->getRemainTime(), 0);
}

TEST_F(HeartClockTest, StartingAStageAtFiveCountsDownFromAFull600) {
  ASSERT_EQ(hearts(), 5);
  clock()->subHeart();
  EXPECT_EQ(hearts(), 4);
  EXPECT_EQ(stored("USER_DATA_HEART"), "4");
  EXPECT_FLOAT_EQ(clock()->getRemainTime(), 600);
  env.stepSeconds(300);
  EXPECT_NEAR(clock()->getRemainTime(), 300, 0.2);
  env.stepSeconds(300.2);
  EXPECT_EQ(hearts(), 5);
  EXPECT_FLOAT_EQ(clock()->getRemainTime(), 0);
  EXPECT_FALSE(clock()->isTimerScheduled());
}

TEST_F(HeartClockTest, BoughtHeartsAboveFiveStopTheCountdownAtTheNextStep) {
  clock()->setHeart(4);
  clock()->addHeart(70);
  EXPECT_EQ(stored("USER_DATA_HEART"), "74");
  env.stepFrames(7);
  EXPECT_FALSE(clock()->isTimerScheduled());
  // 700 s is longer than a whole countdown, so a timer still running would have made it 75.
  env.stepSeconds(700);
  EXPECT_EQ(hearts(), 74);
}

TEST_F(HeartClockTest, LevelUpStoresTheCountAgainBelowFiveAndChangesNothingAbove) {
  clock()->setHeart(3);
  env.stepSeconds(100);
  put("USER_DATA_HEART", "9");  // the clock keeps its own copy
  clock()->setHeartMax();
  EXPECT_EQ(stored("USER_DATA_HEART"), "3");
  EXPECT_TRUE(clock()->isTimerScheduled());
  EXPECT_NEAR(clock()->getRemainTime(), 500, 0.2);

  // Above five nothing is written: the planted 6 survives although 3 + 4 makes 7. getHeartCount()
  // answers 5 here, so it is not the number of hearts held.
  clock()->addHeart(4);
  put("USER_DATA_HEART", "6");
  clock()->setHeartMax();
  EXPECT_EQ(stored("USER_DATA_HEART"), "6");
  EXPECT_EQ(clock()->getHeartCount(), 5);
}

TEST_F(HeartClockTest, OneTimerHoweverOftenItIsScheduled) {
  CountingView view;
  clock()->setDelegate(&view);
  clock()->setHeart(1);
  const std::size_t timers = eng::Director::instance().scheduler().timerCount();
  for (int i = 0; i < 5; ++i) clock()->setRemainHeartTime(50);
  EXPECT_EQ(eng::Director::instance().scheduler().timerCount(), timers);
  // Drops the refreshes caused by the set-up, so that only those of the next second are counted.
  view.updates = 0;
  env.stepSeconds(1);
  EXPECT_EQ(view.updates, 10);  // one step per 0.1 s
  // The view lives on this test's stack, so the clock must let go of it before the test returns.
  clock()->setDelegate(nullptr);
}

TEST_F(HeartClockTest, TimeAwayIsAppliedOnceAcrossBackgroundAndForeground) {
  std::time_t now = 1700012345;
  DeviceDate::setTimeSource([&now] { return now; });
  clock()->setHeart(4);
  env.stepSeconds(100);
  // The first frame back measures the whole time away; the clock counts one frame of it.
  tw::awayFor(now, 100);
  EXPECT_EQ(hearts(), 4);
  // 600 - 100 stepped - 100 away = 400.
  EXPECT_NEAR(clock()->getRemainTime(), 400, 0.2);

  // Two hearts with 250 s left, 1000 s away: one heart by the catch-up, and the overdrawn
  // countdown gives the next at its first step, which starts a full 600 s.
  clock()->setHeart(2);
  clock()->setRemainHeartTime(250);
  tw::awayFor(now, 1000);
  EXPECT_EQ(hearts(), 3);
  env.stepSeconds(0.2);
  EXPECT_EQ(hearts(), 4);
  EXPECT_NEAR(clock()->getRemainTime(), 600, 0.2);
}

TEST_F(HeartClockTest, ARestartResumesTheStoredCountdown) {
  clock()->setHeart(1);
  env.stepSeconds(100);
  // The countdown has to be saved before the restart: 600 - 100 = 500 s is what the new run picks
  // up.
  clock()->saveLastTime();
  env.restart();
  EXPECT_EQ(hearts(), 1);
  EXPECT_NEAR(clock()->getRemainTime(), 500, 1);
  EXPECT_TRUE(clock()->isTimerScheduled());
}

}  // namespace
