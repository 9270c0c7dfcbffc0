/*
 * Checks how JSON records from the server are merged into UserData. The readers take numbers and
 * flags as text or as plain JSON values and fall back to a default for each key when a value is
 * absent or has the wrong shape. Some merged values go to the key-value store at once and others
 * stay in memory, so the tests look at both the getters and stored().
 */
#include <gtest/gtest.h>
#include <json/reader.h>

#include "Data/UserData.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class ServerMergeTest : public tw::EngineTest {
 protected:
  // A literal that does not parse fails the test but does not stop it; the caller then goes on
  // with whatever value is left.
  static Json::Value json(const char* text) {
    Json::Value v;
    EXPECT_TRUE(Json::Reader().parse(text, v));
    return v;
  }
  static std::string stored(const std::string& key) { return eng::KeyValueStore::instance().get(key); }
};

TEST_F(ServerMergeTest, MergesThePlayerRecord) {
  UserData* u = UserData::getInstance();
  u->setKeyMission();
  u->setcoin(321);
  u->setUserDataWithServer(json(R"({
    "player_level": "9", "player_exp": "408",
    "keycount": [{"keystage_no": "2", "acceptcount": "3"}, {"keystage_no": "2", "acceptcount": "4"}],
    "laststage_0": "12", "laststage_1": "-1",
    "killenemydata": [{"enemy_id": "55", "kill_number": "321"}],
    "bestscore": "7777", "current_heart": "2", "hearttime": "45",
    "is_tutorial": "1", "is_tutorialitem": "0", "invitecount": "6",
    "is_starteritem": "true", "remain_reward_time": "90.5"})"));
  // The record says level 9, but 408 experience is the first value of level 2, and the level is
  // worked out from that.
  EXPECT_EQ(u->getlevel(), 2);  // the experience's level wins
  EXPECT_EQ(stored("USER_DATA_LEVEL"), "2");
  EXPECT_EQ(stored("USER_DATA_EXP"), "408");
  EXPECT_EQ(u->getKeyCount(2), 4);  // a repeated gate overwrites
  // Merging a key count leaves the mission closed, whereas setKeyCount() would open it.
  EXPECT_FALSE(u->getKeyMission(2));
  EXPECT_EQ(stored("USER_DATA_KEYCOUNT_2"), "");  // memory only
  // The server counts stages from one and the game from zero, so 12 becomes 11. The -1 for no
  // stage stays as it is.
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_0"), "11");
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_1"), "-1");
  EXPECT_EQ(u->getLastStage(), 11);
  EXPECT_EQ(u->getKillMonster(55), 321);
  EXPECT_EQ(stored("USER_DATA_KILLMONSTER_55"), "");
  EXPECT_EQ(u->getheartTime(), 45);
  EXPECT_TRUE(u->getisTutorial());
  EXPECT_FALSE(u->getisTutorialItem());
  EXPECT_FALSE(u->getisTutorialPlant());  // missing: "0"
  EXPECT_TRUE(u->getisStarterItem());
  EXPECT_EQ(u->getrewardTime(), 90.5);
  EXPECT_EQ(stored("USER_DATA_REWARD_TIME"), "");
  EXPECT_EQ(u->getheart(), 5);  // the reward runs, so two hearts read as five
  // The record has no coin entry, and the coins set before the merge are left alone.
  EXPECT_EQ(u->getcoin(), 321);
}

TEST_F(ServerMergeTest, ReadsValuesOfAnyJsonType) {
  struct Case {
    const char* value;
    int asInt;
    bool asFlag;
  };
  // Text is read up to its first non-digit, so "12abc" is 12, and 2.5 is cut to 2. Note true and
  // null: both are 0 as a number yet set as a flag.
  const Case cases[] = {
      {R"("7")", 7, true},       {"7", 7, true},      {"0", 0, false},          {R"("0")", 0, false},
      {"true", 0, true},         {"false", 0, false}, {"null", 0, true},        {"[1, 2]", 0, false},
      {R"({"a": 1})", 0, false}, {"2.5", 2, true},    {R"("12abc")", 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    UserData* u = UserData::getInstance();
    const std::string record = std::string(R"({"invitecount": )") + c.value + R"(, "is_tutorial": )" + c.value +
                               R"(, "current_heart": )" + c.value + R"(, "player_exp": "0"})";
    u->setUserDataWithServer(json(record.c_str()));
    EXPECT_EQ(u->getisTutorial(), c.asFlag);
    // An array or an object reads as the key's default ("5" hearts).
    const bool container = c.value[0] == '[' || c.value[0] == '{';
    // The record has no remaining reward time, so none is running; otherwise the hearts below
    // would be raised to five and hide the value read.
    EXPECT_EQ(u->getrewardTime(), 0.0);
    EXPECT_EQ(u->getheart(), container ? 5 : c.asInt);
  }
}

TEST_F(ServerMergeTest, SkipsEntriesOutsideTheTablesAndBadShapes) {
  UserData* u = UserData::getInstance();
  u->setUserDataWithServer(json(R"({
    "keycount": [{"keystage_no": "8", "acceptcount": "3"}, {"keystage_no": "-1", "acceptcount": "3"}, 5, "x"],
    "killenemydata": {"enemy_id": "3", "kill_number": "9"},
    "laststage_0": "0"})"));
  // Gates run from 0 to 7, so 8 and -1 are skipped, as are the entries that are not records.
  for (int gate = 0; gate < 8; ++gate) EXPECT_EQ(u->getKeyCount(gate), 0) << gate;
  // The kill list must be an array; a single record in its place is not taken as a list of one.
  EXPECT_EQ(u->getKillMonster(3), 0);
  // A server value of 0 means no stage yet and becomes -1.
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_0"), "-1");
  EXPECT_EQ(u->getlevel(), 1);
  // Not an object at all: every member takes its default.
  u->setUserDataWithServer(json("[1, 2, 3]"));
  EXPECT_EQ(u->getheartTime(), 0);
  EXPECT_EQ(u->getheart(), 5);
  // The five hearts are a default held in memory; nothing was written for them.
  EXPECT_EQ(stored("USER_DATA_HEART"), "");
}

TEST_F(ServerMergeTest, FarmStageAndRewardReaders) {
  UserData* u = UserData::getInstance();
  u->setPlantDataWithServer(json(R"([{"plant_grade": "3", "seed_grade": "1", "harvest_datetime": "100"}, {}])"));
  EXPECT_EQ(u->getplant1(), 3);
  EXPECT_EQ(u->getplant1Seed(), 1);
  EXPECT_EQ(u->getplant1Time(), 100);
  // A time missing from an entry reads as -1, which is distinct from a time that has reached 0.
  EXPECT_EQ(u->getplant1DieTime(), -1);
  EXPECT_EQ(u->getplant2(), 0);
  EXPECT_EQ(u->getplant2Time(), -1);
  EXPECT_EQ(u->getplant3DieTime(), -1);  // a missing third entry reads its defaults too
  // With no array at all the defaults differ from those of an empty entry: the first plant is 1
  // and the times are 0, not -1.
  u->setPlantDataWithServer(json("0"));
  EXPECT_EQ(u->getplant1(), 1);
  EXPECT_EQ(u->getplant1Time(), 0);
  EXPECT_EQ(u->getplant2DieTime(), 0);

  std::string clears = "[\"1\"";
  // This makes 170 entries for 160 stages, so the merge has to stop at its own table size and not
  // at the length of the list.
  for (int i = 1; i < 170; ++i) clears += ",\"0\"";
  clears += "]";
  u->setStageDataWithServer(json((R"({"stageclear_0": )" + clears + R"(, "stagescore_0": ["500"], "stagegrade_0": [3],
          "stageclear_1": ["0", "1"], "stagescore_1": ["1", "2"], "stagegrade_1": "bad"})")
                                     .c_str()));
  EXPECT_TRUE(u->getStageClear(0));
  EXPECT_EQ(u->getStageScore(0), 500);
  EXPECT_EQ(u->getStageGrade(0), 3);
  EXPECT_FALSE(u->getStageClear(159));
  // The keys ending in _1 fill the records of mode 1, which the getters show after this switch.
  u->setgamemode(1);
  EXPECT_TRUE(u->getStageClear(1));
  EXPECT_EQ(u->getStageScore(1), 2);
  // A text where a list is expected leaves the grades at 0, while the clears and scores beside it
  // are still merged.
  EXPECT_EQ(u->getStageGrade(1), 0);

  u->setInviteRewardTime(json(R"({"remain_reward_time": "12.25"})"));
  EXPECT_EQ(u->getrewardTime(), 12.25);
  u->setInviteRewardTime(json("null"));
  EXPECT_EQ(u->getrewardTime(), 0.0);
}

}  // namespace
