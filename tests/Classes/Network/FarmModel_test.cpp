/*
 * Checks the farm's pots through planting, growing, ripening, withering and harvest, with two
 * sources of time. Frames stepped by the test environment run the pots' timer, while a replaced
 * DeviceDate source supplies the wall clock that measures time in the background. Pot state is
 * shared between the model and the key-value store, so several tests compare both. Pots are
 * indexed from 0, but the stored keys count from 1: pot 0 is kept under USER_DATA_PLANT1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "Classes/support/time_away.h"
#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "eng/director.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class FarmModelTest : public tw::EngineTest {
 protected:
  // The time source set by a test captures that test's local variable by reference, so it has to
  // be removed before another test reads the date.
  void TearDown() override { DeviceDate::setTimeSource(nullptr); }
  static std::string stored(const char* key) { return eng::KeyValueStore::instance().get(key); }
  static ManagerPlant* farm() { return ManagerPlant::sharedManagerPlant(); }
};

TEST_F(FarmModelTest, APotGrowsRipensWithersAndIsCleanedAcrossTheBackground) {
  std::time_t now = 1700012345;
  DeviceDate::setTimeSource([&now] { return now; });
  farm()->setPot(0, 6);
  EXPECT_EQ(stored("USER_DATA_PLANT1"), "6");
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kEmpty);
  farm()->setSeed(0, ManagerPlant::kFreeSeed);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kGrowing);
  // A level 6 pot grows for 8 hours, and 8 * 3600 = 28800 seconds.
  EXPECT_FLOAT_EQ(farm()->getTime(0), 28800);
  EXPECT_TRUE(farm()->isTimerScheduled());
  env.stepSeconds(10);
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "28790");  // every step stores the timers

  tw::awayFor(now, 28780);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kGrowing);
  EXPECT_NEAR(farm()->getTime(0), 10, 1);  // the long frame counted one frame, not the time away
  // About 10 s of growth are left (28790 stored - 28780 away), so 11 s carry the pot just past
  // ripening.
  env.stepSeconds(11);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kRipe);
  EXPECT_TRUE(farm()->isHarvest());
  EXPECT_NEAR(farm()->getRipeTime(0), 21600, 1);

  // The same margin for the ripe period: 21600 - 21590 leaves about 10 s, and the next 11 s wither
  // the pot.
  tw::awayFor(now, 21590);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kRipe);
  env.stepSeconds(11);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kWithered);
  EXPECT_FALSE(farm()->isHarvest());
  EXPECT_FALSE(farm()->isTimerScheduled());

  // Cleaning removes the seed and its times but keeps the pot itself, which stays stored as level
  // 6.
  farm()->setInitPot(0);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kEmpty);
  EXPECT_EQ(stored("USER_DATA_PLANT1SEED"), "0");
  EXPECT_EQ(stored("USER_DATA_PLANT1DIETIME"), "0");
  EXPECT_EQ(stored("USER_DATA_PLANT1"), "6");
}

TEST_F(FarmModelTest, ARipePotIsHarvestedForItsSeedsReward) {
  // Without this flag each harvest would give the tutorial's fixed 3 and the range below would go
  // untested.
  UserData::getInstance()->setisTutorialPlant(true);
  farm()->setPot(1, 1);
  farm()->setSeed(1, ManagerPlant::kBoughtSeed);
  EXPECT_FLOAT_EQ(farm()->getTime(1), 24 * 3600);
  farm()->onTime(24 * 3600);
  ASSERT_EQ(farm()->getPlantState(1), ManagerPlant::kRipe);
  // The reward is checked as a range over many calls because the test can't rely on one fixed
  // value.
  for (int i = 0; i < 200; ++i) {
    const int reward = farm()->getItemNum(1);
    ASSERT_GE(reward, 1);
    ASSERT_LE(reward, 10);
  }
  farm()->setInitPot(1);
  EXPECT_EQ(farm()->getPlantState(1), ManagerPlant::kEmpty);
  EXPECT_EQ(farm()->getItemNum(1), 0);  // no seed, no reward
}

TEST_F(FarmModelTest, ReturningFromTheBackgroundAgesEachPotByTheTimeAway) {
  struct Case {
    float grow, ripe;
    int away;
    int state;
    float growAfter, ripeAfter;
  };
  // Growth overshoot is charged to the 21600 s ripe period. 3600 s left and 5000 s away overshoots
  // by 1400, leaving 20200 s ripe; 100 s left and 30000 s away overshoots by 29900, more than the
  // whole period, so the pot withers.
  const Case cases[] = {
      {3600, 0, 5000, ManagerPlant::kRipe, -1400, 21600 - 1400},
      {0, 1000, 5000, ManagerPlant::kWithered, 0, 0},
      {40000, 0, 1000, ManagerPlant::kGrowing, 39000, 0},
      {100, 0, 30000, ManagerPlant::kWithered, -29900, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grow << "/" << c.ripe << " away " << c.away);
    std::time_t now = 1700012345;
    DeviceDate::setTimeSource([&now] { return now; });
    farm()->setPot(2, 3);
    farm()->setSeed(2, ManagerPlant::kFreeSeed);
    farm()->onTutorialEvent();  // anything: replaced below
    farm()->setInitPot(2);
    farm()->setSeed(2, ManagerPlant::kFreeSeed);
    // Advances the fresh pot until c.grow seconds remain. Level 3 grows for 20 hours, so for 40000
    // the step is 72000 - 40000 = 32000. A case with no growth left then spends part of the ripe
    // period too: 21600 - 1000 = 20600.
    farm()->onTime(farm()->getTime(2) - c.grow);
    if (c.grow <= 0) farm()->onTime(21600 - c.ripe);
    // The true call comes before the clock moves and the false call after it, so c.away is exactly
    // the gap between the two readings.
    DeviceDate::getInstance()->getLocalTime(true);
    now += c.away;
    DeviceDate::getInstance()->getLocalTime(false);
    EXPECT_EQ(farm()->getPlantState(2), c.state);
    EXPECT_NEAR(farm()->getRipeTime(2), c.ripeAfter, 1);
    if (c.state == ManagerPlant::kGrowing) {
      EXPECT_NEAR(farm()->getTime(2), c.growAfter, 1);
    }
    farm()->setInitPot(2);
  }
}

TEST_F(FarmModelTest, PriceTimeAndRewardTables) {
  EXPECT_STREQ(ManagerPlant::getPotPrice(1), "");
  EXPECT_STREQ(ManagerPlant::getPotPrice(2), "5,000");
  EXPECT_STREQ(ManagerPlant::getPotPrice(6), "40,000");
  EXPECT_EQ(ManagerPlant::getPotPrice(0), nullptr);
  EXPECT_EQ(ManagerPlant::getPotPrice(7), nullptr);
  // Valid levels run from 1 to 6; 0 and 7 on either side give zero hours.
  const int hours[] = {0, 24, 22, 20, 18, 13, 8, 0};
  for (int level = 0; level < 8; ++level) EXPECT_EQ(ManagerPlant::getPotTime(level), hours[level]) << level;
  EXPECT_STREQ(ManagerPlant::getSeedPrice(1), "free");
  EXPECT_STREQ(ManagerPlant::getSeedPrice(2), "500");
  EXPECT_EQ(ManagerPlant::getSeedPrice(3), nullptr);
  // Before the farm tutorial is finished every harvest gives 3, seed or not.
  ASSERT_FALSE(UserData::getInstance()->getisTutorialPlant());
  EXPECT_EQ(farm()->getItemNum(0), 3);
  EXPECT_EQ(farm()->getItemNum(2), 3);
}

TEST_F(FarmModelTest, TheTutorialRipensTheFirstPotInASecondThenStoresIt) {
  farm()->onTutorialInit();
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kEmpty);
  farm()->setSeed(0, ManagerPlant::kFreeSeed);
  farm()->onTutorialEvent();
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "86400");  // the event itself is not stored
  env.stepSeconds(1.2);
  EXPECT_EQ(farm()->getPlantState(0), ManagerPlant::kRipe);
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "0");
}

TEST_F(FarmModelTest, OneTimerHoweverOftenItIsScheduledAndItStopsWhenNothingGrows) {
  farm()->setSeed(0, ManagerPlant::kFreeSeed);
  // The baseline is taken after planting has started the timer, so equality below means the
  // repeated calls added none.
  const std::size_t timers = eng::Director::instance().scheduler().timerCount();
  for (int i = 0; i < 4; ++i) farm()->setPlantTiem(0);
  EXPECT_EQ(eng::Director::instance().scheduler().timerCount(), timers);
  farm()->setInitPot(0);
  farm()->updateData();
  // A few frames pass before the check, so the timer need not be gone at once.
  env.stepFrames(10);
  EXPECT_FALSE(farm()->isTimerScheduled());
}

}  // namespace
