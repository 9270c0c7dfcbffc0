/*
 * Checks how hearts and plants catch up on time that passed while the game was away. Tests put
 * saved values into the key-value store first, then ask for the manager and pass it the time of
 * return. Results are read from user data, pot states, stored keys and the scheduler, which shows
 * whether a clock is still running.
 */
#include <gtest/gtest.h>

#include <string>

#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "eng/director.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class TimeAwayTest : public tw::EngineTest {
 protected:
  static void put(const char* key, const std::string& value) { eng::KeyValueStore::instance().set(key, value); }
  static std::string stored(const char* key) { return eng::KeyValueStore::instance().get(key); }
  // The stored last play time is stamp 1000000; `seconds` later the game comes back.
  static eng::Text* comeBackAfter(int seconds) {
    // This resets the stored last play time on each call, so a second call in one test measures
    // from the same stamp again. For 1000 seconds it stores 1000000 and returns "1001000".
    UserData::getInstance()->setlastPlayTime(eng::Text::create("1000000"));
    return eng::Text::create(std::to_string(1000000 + seconds));
  }
  static bool heartClockRuns() {
    return eng::Director::instance().scheduler().isScheduled(ManagerHeart::sharedManagerHeart(),
                                                             "ManagerHeart::onTime");
  }
};

TEST_F(TimeAwayTest, HeartsComeBackForTheTimeAway) {
  struct Case {
    int hearts, heartTime, away, after;
  };
  const Case cases[] = {
      {2, 250, 1000, 3},  // one whole heart; the rest overdraws the countdown
      {2, 250, 7200, 5},  // never above five by time
      {12, 0, 3600, 12},  // bought hearts above five stay
      {4, 600, 0, 4},     // no time away
      {4, 600, -60, 4},   // clock set back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.away << " s away");
    env.restart();
    put("USER_DATA_HEART", std::to_string(c.hearts));
    put("USER_DATA_HEARTTIME", std::to_string(c.heartTime));
    eng::Text* now = comeBackAfter(c.away);
    ManagerHeart::sharedManagerHeart()->checkTermHeart(now);
    EXPECT_EQ(UserData::getInstance()->getheart(), c.after);
    EXPECT_EQ(stored("USER_DATA_HEART"), std::to_string(c.after));
    // The clock is needed only while time can still add a heart, so it must be stopped at five or
    // more.
    EXPECT_EQ(heartClockRuns(), c.after < 5);
  }
}

TEST_F(TimeAwayTest, OverdrawnCountdownGivesItsHeartAtTheFirstStep) {
  put("USER_DATA_HEART", "2");
  put("USER_DATA_HEARTTIME", "250");
  // The 1000 seconds hold one full 600 second countdown, which gives the third heart. The 400 left
  // over exceed the 250 on the clock, so the fourth heart is due at the next step.
  ManagerHeart::sharedManagerHeart()->checkTermHeart(comeBackAfter(1000));
  EXPECT_EQ(UserData::getInstance()->getheart(), 3);
  env.stepSeconds(0.2);
  EXPECT_EQ(UserData::getInstance()->getheart(), 4);
  ManagerHeart::sharedManagerHeart()->saveLastTime();
  // The 150 seconds of overdraft are not taken from the new countdown, which would otherwise read
  // about 449.
  EXPECT_EQ(stored("USER_DATA_HEARTTIME"), "599");  // a full countdown started again
}

TEST_F(TimeAwayTest, NoLastPlayTimeMeansNoCatchUp) {
  put("USER_DATA_HEART", "1");
  // If a missing stamp counted as zero, 1005000 seconds away would fill the hearts.
  ManagerHeart::sharedManagerHeart()->checkTermHeart(eng::Text::create("1005000"));
  ManagerPlant::sharedManagerPlant()->checkTermPlant(eng::Text::create("1005000"));
  EXPECT_EQ(UserData::getInstance()->getheart(), 1);
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "");
}

TEST_F(TimeAwayTest, NewPlayersFarmHasOneEmptyPotAndNoClock) {
  ManagerPlant* farm = ManagerPlant::sharedManagerPlant();
  EXPECT_EQ(farm->getPlantState(0), ManagerPlant::kEmpty);
  EXPECT_EQ(farm->getPlantState(1), ManagerPlant::kNoPot);
  EXPECT_EQ(farm->getPlantState(2), ManagerPlant::kNoPot);
  EXPECT_FALSE(eng::Director::instance().scheduler().isScheduled(farm, "ManagerPlant::onTime"));
}

TEST_F(TimeAwayTest, EveryPotAgesByTheWholeTimeAway) {
  put("USER_DATA_PLANT2", "2");
  put("USER_DATA_PLANT1SEED", "1");
  put("USER_DATA_PLANT2SEED", "2");
  put("USER_DATA_PLANT1TIME", "100");
  put("USER_DATA_PLANT2TIME", "40000");
  ManagerPlant* farm = ManagerPlant::sharedManagerPlant();
  // Pot 1 needs 100 of the 1000 seconds to ripen, and the other 900 come off its 21600 second ripe
  // window. Pot 2 just drops from 40000 to 39000. States are indexed from 0, stored keys from 1.
  farm->checkTermPlant(comeBackAfter(1000));
  EXPECT_EQ(farm->getPlantState(0), ManagerPlant::kRipe);
  EXPECT_EQ(stored("USER_DATA_PLANT1DIETIME"), std::to_string(21600 - 900));
  EXPECT_EQ(farm->getPlantState(1), ManagerPlant::kGrowing);
  EXPECT_EQ(stored("USER_DATA_PLANT2TIME"), "39000");
}

TEST_F(TimeAwayTest, ColdStartGivesARipePotAFullWindowFirst) {
  put("USER_DATA_PLANT1SEED", "1");
  put("USER_DATA_PLANT1TIME", "0");
  put("USER_DATA_PLANT1DIETIME", "60");
  ManagerPlant* farm = ManagerPlant::sharedManagerPlant();
  // The saved 60 seconds would have run out here; the pot gets a full window instead, less the 600
  // away.
  farm->checkTermPlant(comeBackAfter(600));
  EXPECT_EQ(farm->getPlantState(0), ManagerPlant::kRipe);
  EXPECT_EQ(stored("USER_DATA_PLANT1DIETIME"), std::to_string(21600 - 600));
  // The second catch-up on the same manager gives no new window: 21600 seconds away use up the
  // 21000 left, so the pot withers and the clock stops.
  farm->checkTermPlant(comeBackAfter(21600));
  EXPECT_EQ(farm->getPlantState(0), ManagerPlant::kWithered);
  EXPECT_EQ(stored("USER_DATA_PLANT1DIETIME"), "0");
  EXPECT_FALSE(eng::Director::instance().scheduler().isScheduled(farm, "ManagerPlant::onTime"));
}

}  // namespace
