/*
 * Checks the player values: their defaults, their setters and how they relate to the key-value
 * store. Setters mostly write to the store at once, while getters differ: some answer from memory
 * and others read the store again. Tests tell these apart by changing the store directly, behind
 * the back of UserData, and then asking for the value. reload() shows what a new run of the game
 * would find.
 */
#include "Data/UserData.h"

#include <gtest/gtest.h>

#include "Data/DataGameSetup.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class UserDataTest : public tw::EngineTest {
 protected:
  static eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }
  static std::string stored(const std::string& key) { return store().get(key); }
  // Makes the singleton again, as a new run of the game would, reading the store.
  UserData* reload() {
    // The restart replaces the singleton, so a UserData pointer from before it must not be used
    // again; callers assign the result to theirs.
    env.restart();
    return UserData::getInstance();
  }
};

TEST_F(UserDataTest, FreshInstallReadsTheDefaults) {
  UserData* u = UserData::getInstance();
  EXPECT_EQ(u->getlevel(), 1);
  EXPECT_EQ(u->getCurrentExp(), 0);
  EXPECT_EQ(u->getcoin(), 1000);
  EXPECT_EQ(u->getheart(), 5);
  EXPECT_EQ(u->getheartTime(), 600);
  EXPECT_EQ(u->getitem1() + u->getitem2() + u->getitem3() + u->getitem4() + u->getitem5(), 0);
  EXPECT_EQ(u->getplant1(), 1);
  EXPECT_EQ(u->getplant2(), 0);
  EXPECT_EQ(u->getplant3(), 0);
  for (int lane = 0; lane < 7; ++lane) EXPECT_EQ(u->getWallLevel(lane), 1);
  EXPECT_TRUE(u->getisSettingBackgroundSound());
  EXPECT_TRUE(u->getisSettingSoundEffect());
  EXPECT_TRUE(u->getisSoundEffect());
  EXPECT_TRUE(u->getisBackgroundSound());
  EXPECT_TRUE(u->getisPush());
  // Stages count from 0, so -1 stands for no stage reached, in each of the two modes.
  EXPECT_EQ(u->getLastStage(), -1);
  u->setgamemode(1);
  EXPECT_EQ(u->getLastStage(), -1);
  for (int gate = 0; gate < 8; ++gate) EXPECT_FALSE(u->getKeyMission(gate));
  EXPECT_EQ(u->getUserID()->str(), "");
  EXPECT_EQ(u->getlastPlayTime()->str(), "");
  EXPECT_EQ(u->getoldWeek(), -1);
  EXPECT_EQ(u->getmissionType(), -1);
  EXPECT_EQ(u->getmissionStage(), -1);
  EXPECT_EQ(u->getrewardTime(), 0.0);
  EXPECT_FALSE(u->isGuestMode);
  EXPECT_TRUE(u->gameVersion.empty());
  EXPECT_EQ(u->getMonsterKillReward()->count(), 0u);
}

TEST_F(UserDataTest, SettersStoreAtOnceAndSurviveARestart) {
  UserData* u = UserData::getInstance();
  u->setcoin(4321);
  u->setitem3(7);
  u->setplant2Seed(2);
  u->setisStory(true);
  u->setWallLevel(6, 4);
  u->setinfinityScore(98765);
  eng::Text* stamp = eng::Text::create("12345678");
  u->setlastPlayTime(stamp);
  EXPECT_EQ(stored("USER_DATA_COIN"), "4321");
  EXPECT_EQ(stored("USER_DATA_ISSTORY"), "true");
  EXPECT_EQ(stored("USER_DATA_WALLLEVEL_6"), "4");
  EXPECT_EQ(stored("USER_DATA_LASTPLAYTIME"), "12345678");
  u = reload();
  EXPECT_EQ(u->getcoin(), 4321);
  EXPECT_EQ(u->getitem3(), 7);
  EXPECT_EQ(u->getplant2Seed(), 2);
  EXPECT_TRUE(u->getisStory());
  EXPECT_EQ(u->getWallLevel(6), 4);
  EXPECT_EQ(u->getinfinityScore(), 98765);
  EXPECT_EQ(u->getlastPlayTime()->str(), "12345678");
}

TEST_F(UserDataTest, RecordsOnlyRise) {
  UserData* u = UserData::getInstance();
  u->setStageScore(3, 499);
  u->setStageScore(3, 500);
  EXPECT_EQ(stored("USER_DATA_STAGESCORERECORD_3_0"), "500");
  // Writing 500 again would leave the same text and go unnoticed, so a marker shows whether a
  // write took place.
  store().set("USER_DATA_STAGESCORERECORD_3_0", "marker");
  u->setStageScore(3, 500);  // equal: nothing written
  u->setStageScore(3, 20);
  EXPECT_EQ(stored("USER_DATA_STAGESCORERECORD_3_0"), "marker");
  EXPECT_EQ(u->getStageScore(3), 500);

  u->setStageGrade(3, 2);
  u->setStageGrade(3, 1);
  EXPECT_EQ(u->getStageGrade(3), 2);
  EXPECT_EQ(stored("USER_DATA_STAGEGRADERECORD_3_0"), "2");

  // The store is changed without the setter. That 10 is refused and 12 comes back shows that the
  // last stage is compared with the store and not with the value in memory.
  store().set("USER_DATA_LASTSTAGE_0", "12");
  u->setLastStage(10);
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_0"), "12");
  EXPECT_EQ(u->getLastStage(), 12);
  u->setLastStage(13);
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_0"), "13");
}

TEST_F(UserDataTest, FirstProgressOfAModeIsStoredAfterASwitch) {
  UserData* u = UserData::getInstance();
  u->setLastStage(40);
  u->setgamemode(1);  // memory still holds mode 0's last stage
  // Stage 0 is below the 40 of mode 0 but above the -1 stored for mode 1, so it must count as
  // progress.
  u->setLastStage(0);
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_1"), "0");
  EXPECT_EQ(u->getLastStage(), 0);
  u->setgamemode(0);
  EXPECT_EQ(u->getLastStage(), 40);
}

TEST_F(UserDataTest, GameModeSelectsTheRecordsWithoutReadingTheStore) {
  UserData* u = UserData::getInstance();
  u->setStageClear(5, true);
  u->setStageScore(5, 100);
  u->setgamemode(1);
  u->setStageScore(5, 300);
  u->setStageGrade(5, 3);
  EXPECT_EQ(stored("USER_DATA_STAGESCORERECORD_5_1"), "300");
  store().set("USER_DATA_STAGESCORERECORD_5_0", "1");  // memory is the truth
  u->setgamemode(0);
  EXPECT_TRUE(u->getStageClear(5));
  EXPECT_EQ(u->getStageScore(5), 100);
  // The grade of 3 was given in mode 1, so mode 0 still has none for the same stage.
  EXPECT_EQ(u->getStageGrade(5), 0);
  u->setgamemode(1);
  EXPECT_FALSE(u->getStageClear(5));
  EXPECT_EQ(u->getGameHighScore(5), 300);
  // The 100 scored in mode 0 is not added to the total of mode 1.
  EXPECT_EQ(u->getGameHighScoreAll(), 300);
  // A mode outside 0 and 1 reads the mode-0 records.
  u->setgamemode(7);
  EXPECT_EQ(u->getStageScore(5), 100);
}

TEST_F(UserDataTest, OutOfRangeIndexesAreIgnored) {
  // Each index used here is one past its table or below it: stages run from 0 to 159, gates from 0
  // to 7, lanes from 0 to 6, and 55 is the last monster.
  UserData* u = UserData::getInstance();
  u->setStageClear(160, true);
  u->setStageScore(-1, 5);
  u->setKeyCount(8, 1);
  u->setWallLevel(7, 3);
  u->setKillMonster(56, 100);
  EXPECT_FALSE(u->getStageClear(160));
  EXPECT_EQ(u->getStageScore(-1), 0);
  EXPECT_EQ(u->getKeyCount(8), 0);
  EXPECT_FALSE(u->getKeyMission(-1));
  EXPECT_EQ(u->getWallLevel(7), 0);
  EXPECT_EQ(u->getKillMonster(56), 0);
  EXPECT_EQ(stored("USER_DATA_STAGECLEARRECORD_160_0"), "");
  EXPECT_EQ(stored("USER_DATA_KEYCOUNT_8"), "");
  EXPECT_GE(env.logCount("index 160 is outside 0..159"), 1);
}

TEST_F(UserDataTest, ExperienceGivesTheLevel) {
  struct Case {
    int exp, level, next, remain;
  };
  // Level 2 covers 408 to 818, which is 411 points, the value in next. Despite its name, remain is
  // the progress inside the level, with its first point counted as 1: 818 - 408 + 1 = 411. By the
  // same sum level 10 starts at 8131.
  const Case cases[] = {
      {0, 1, 407, 0},     {407, 1, 407, 407}, {408, 2, 411, 1},
      {818, 2, 411, 411}, {819, 3, 442, 1},   {10000, 10, 2912, 1870},
  };
  UserData* u = UserData::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    u->setCurrentExp(c.exp);
    EXPECT_EQ(u->getlevel(), c.level);
    EXPECT_EQ(u->getNextExp(), c.next);
    EXPECT_EQ(u->getRemainExp(), c.remain);
    EXPECT_EQ(stored("USER_DATA_EXP"), std::to_string(c.exp));
    EXPECT_EQ(stored("USER_DATA_LEVEL"), std::to_string(c.level));
  }
}

TEST_F(UserDataTest, KeyMissionsOpenFromBothModesLastStages) {
  struct Case {
    int mode, a, b;
    std::array<bool, 8> open;
  };
  // Here a is the last stage of the current mode and b that of the other. Raising b from 18 to 19
  // opens gate 3, and from 78 to 79 opens gates 6 and 7. With a at 18 nothing opens, however far
  // the other mode has come.
  const Case cases[] = {
      {0, 79, 18, {true, true, true, false, false, false, false, false}},
      {0, 79, 19, {true, true, true, true, false, false, false, false}},
      {1, 79, 19, {true, true, true, true, false, false, false, false}},
      {0, 159, 79, {true, true, true, true, true, true, true, true}},
      {0, 159, 78, {true, true, true, true, true, true, false, false}},
      {0, 18, 159, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.a << " " << c.b);
    UserData* u = reload();
    // Gates opened by the case before are both stored and in memory, so the keys are emptied first
    // and a second reload then clears the memory.
    for (int gate = 0; gate < 8; ++gate) store().set("USER_DATA_KEYMISSION_" + std::to_string(gate), "");
    u = reload();
    u->setgamemode(c.mode);
    // Both values are written after the reload, straight to the store, so setKeyMission() has to
    // read them from there.
    store().set("USER_DATA_LASTSTAGE_" + std::to_string(c.mode), std::to_string(c.a));
    store().set("USER_DATA_LASTSTAGE_" + std::to_string(1 - c.mode), std::to_string(c.b));
    u->setKeyMission();
    for (int gate = 0; gate < 8; ++gate) {
      EXPECT_EQ(u->getKeyMission(gate), c.open[gate]) << gate;
      // A closed gate writes nothing, so its key stays empty and does not become "false".
      EXPECT_EQ(stored("USER_DATA_KEYMISSION_" + std::to_string(gate)), c.open[gate] ? "true" : "") << gate;
    }
  }
}

TEST_F(UserDataTest, KeyCountAlsoOpensTheMission) {
  UserData* u = UserData::getInstance();
  u->setKeyCount(2, 3);
  EXPECT_EQ(stored("USER_DATA_KEYCOUNT_2"), "3");
  EXPECT_EQ(stored("USER_DATA_KEYMISSION_2"), "true");
  EXPECT_EQ(u->getKeyCount(2), 3);
  EXPECT_TRUE(u->getKeyMission(2));
}

TEST_F(UserDataTest, RewardTimeRaisesHeartsToFive) {
  struct Case {
    const char* rewardTime;
    int hearts, expected;
  };
  // Running reward time lifts two hearts to five but does not lower seven. A time of zero, a text
  // that is not a number and an empty one count as no reward.
  const Case cases[] = {{"30.000000", 2, 5}, {"30.000000", 7, 7}, {"0.000000", 2, 2}, {"nan", 2, 2}, {"", 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rewardTime);
    store().set("USER_DATA_REWARD_TIME", c.rewardTime);
    store().set("USER_DATA_HEART", std::to_string(c.hearts));
    UserData* u = reload();
    EXPECT_EQ(u->getheart(), c.expected);
    // The raised number is stored too, so it outlasts the reward time.
    EXPECT_EQ(stored("USER_DATA_HEART"), std::to_string(c.expected));
  }
}

TEST_F(UserDataTest, UserIdIsStoredOnlyWhenReadLongerThanFive) {
  UserData* u = UserData::getInstance();
  u->setUserID(eng::Text::create("12345"));
  EXPECT_EQ(u->getUserID()->str(), "12345");
  // Five characters are too few: the id is readable in memory but is not stored, even after a
  // read.
  EXPECT_EQ(stored("USER_DATA_USERID"), "");
  eng::Ptr<eng::Text> given = eng::Text::create("123456");
  u->setUserID(given.get());
  given->set("changed");  // the player values keep their own copy
  // The setter alone does not store the id; the read below does. Swapping these lines would make
  // this check fail.
  EXPECT_EQ(stored("USER_DATA_USERID"), "");
  EXPECT_EQ(u->getUserID()->str(), "123456");
  EXPECT_EQ(stored("USER_DATA_USERID"), "123456");
}

TEST_F(UserDataTest, AttackComesFromTheLevelsRow) {
  env.writeResource("Data/data_atk.json", R"([{"USER_DATA_ATK": 10}, {"USER_DATA_ATK": 12}, {"USER_DATA_ATK": 15}])");
  UserData* u = UserData::getInstance();
  // Level n uses row n - 1, held within the table: levels 4 and 99 get the third row, and 0 and -3
  // the first.
  const std::pair<int, int> cases[] = {{1, 10}, {2, 12}, {3, 15}, {4, 15}, {99, 15}, {0, 10}, {-3, 10}};
  for (auto [level, atk] : cases) {
    u->setlevel(level);
    EXPECT_EQ(u->getAtk(), atk) << level;
  }
}

// With no rows there is nothing to hold the level to, so the attack is 0.
TEST_F(UserDataTest, AttackWithoutATableIsZero) { EXPECT_EQ(UserData::getInstance()->getAtk(), 0); }

TEST_F(UserDataTest, WallLevelAndSettingsAreReadAgain) {
  UserData* u = UserData::getInstance();
  store().set("USER_DATA_WALLLEVEL_3", "5");
  store().set("USER_DATA_SETTINGSOUNDEFFECT", "false");
  // This getter answers from memory and still has the old value. getisSoundEffect() below reads
  // the store and refreshes that memory, so the order of these checks matters.
  EXPECT_TRUE(u->getisSettingSoundEffect());
  EXPECT_EQ(u->getWallLevel(3), 5);
  EXPECT_FALSE(u->getisSoundEffect());
  EXPECT_FALSE(u->getisSettingSoundEffect());
}

TEST_F(UserDataTest, PlantDataIsReadAgainFromTheClient) {
  UserData* u = UserData::getInstance();
  store().set("USER_DATA_PLANT3", "4");
  store().set("USER_DATA_PLANT3TIME", "3600");
  // The getters keep answering from memory until setPlantDataWithClient() reads the farm keys
  // again.
  EXPECT_EQ(u->getplant3(), 0);
  u->setPlantDataWithClient();
  EXPECT_EQ(u->getplant3(), 4);
  EXPECT_EQ(u->getplant3Time(), 3600);
  EXPECT_EQ(u->getplant1(), 1);
}

TEST_F(UserDataTest, InitDataWritesATestProfileOnlyWhileStarterIsTrue) {
  UserData* u = UserData::getInstance();
  // With the flag off, initData() still fills the memory with the test profile but leaves the
  // store alone, which the empty coin key shows.
  store().set("USER_DATA_STARTER", "false");
  u->initData();
  EXPECT_EQ(u->getcoin(), 100000);
  EXPECT_EQ(u->getitem5(), 100);
  EXPECT_EQ(u->getUserID()->str(), "null");
  EXPECT_EQ(stored("USER_DATA_COIN"), "");
  // An empty flag counts as true, as on a fresh install.
  store().set("USER_DATA_STARTER", "");
  u->initData();
  EXPECT_EQ(stored("USER_DATA_COIN"), "100000");
  // Storing the profile turns the flag off, so a later initData() does not write it a second time.
  EXPECT_EQ(stored("USER_DATA_STARTER"), "false");
  EXPECT_EQ(stored("USER_DATA_LASTPLAYTIME"), "000000");
  EXPECT_EQ(stored("USER_DATA_REWARD_TIME"), "0.000000");
  // The last stage of the second mode is the far corner of the score table, so the zeros must have
  // been written right to its end.
  EXPECT_EQ(stored("USER_DATA_STAGESCORERECORD_159_1"), "0");
}

}  // namespace
