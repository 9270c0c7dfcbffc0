/*
 * Checks the coins a player earns as kill totals grow. setKillMonster() compares the old total
 * with the new one and queues a killRewardData record for the hundreds passed, priced from
 * DATAENEMY_COLLECT in the monster table. The fixture writes that table before UserData is first
 * used, and pending() turns the queue into pairs that can be compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "Data/UserData.h"
#include "Data/killRewardData.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class KillRewardTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // Monster n collects 10 * n coins per hundred kills.
    std::string table = "[";
    for (int n = 1; n <= 55; ++n) {
      if (n > 1) table += ",";
      table += "{\"DATAENEMY_NO\":" + std::to_string(n) + ",\"DATAENEMY_COLLECT\":" + std::to_string(10 * n) + "}";
    }
    env.writeResource("Data/data_monster.json", table + "]");
  }
  // Pairs of monster number and coins, in queue order; reading them does not empty the queue.
  static std::vector<std::pair<int, int>> pending() {
    std::vector<std::pair<int, int>> out;
    for (eng::Object* o : *UserData::getInstance()->getMonsterKillReward()) {
      auto* r = static_cast<killRewardData*>(o);
      out.emplace_back(r->monsterNo, r->coins);
    }
    return out;
  }
};

TEST_F(KillRewardTest, EachPassedHundredEarnsTheMonstersCollect) {
  struct Case {
    int monster, from, to;
    std::vector<std::pair<int, int>> rewards;
  };
  // The hundreds passed are the difference of the totals divided by 100: from 150 to 420 it is 4 -
  // 1 = 3, and 3 * 30 gives 90 coins.
  const Case cases[] = {
      {3, 99, 100, {{3, 30}}},     // one hundred passed
      {3, 150, 420, {{3, 90}}},    // three hundreds, one record
      {3, 100, 199, {}},           // within the same hundred
      {3, 120, 120, {}},           // unchanged
      {3, 420, 150, {}},           // a total that goes down
      {55, 0, 200, {{55, 1100}}},  // the last monster has its own slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monster << ": " << c.from << " -> " << c.to);
    UserData* u = UserData::getInstance();
    u->getMonsterKillReward()->removeAll();
    u->setKillMonster(c.monster, c.from);
    // Setting the starting total can earn a reward itself, as 0 to 150 does, so the queue is
    // emptied again before the step under test.
    u->getMonsterKillReward()->removeAll();
    u->setKillMonster(c.monster, c.to);
    EXPECT_EQ(pending(), c.rewards);
    EXPECT_EQ(u->getKillMonster(c.monster), c.to);
    EXPECT_EQ(eng::KeyValueStore::instance().get("USER_DATA_KILLMONSTER_" + std::to_string(c.monster)),
              std::to_string(c.to));
  }
}

TEST_F(KillRewardTest, OneBattlesRewardsQueueByMonsterNumber) {
  UserData* u = UserData::getInstance();
  // Monster 9 is set up before monster 4, so the expected order can only come from the loop below.
  // Adding ten takes them to 205 and 105, while the others stay at 10.
  u->setKillMonster(9, 195);
  u->setKillMonster(4, 95);
  u->getMonsterKillReward()->removeAll();
  // The end of a battle hands over every monster's kills in number order.
  for (int n = 1; n <= 55; ++n) u->setKillMonster(n, u->getKillMonster(n) + 10);
  EXPECT_EQ(pending(), (std::vector<std::pair<int, int>>{{4, 40}, {9, 90}}));
}

TEST_F(KillRewardTest, MissingMonsterRowPaysNothingButStillCounts) {
  env.writeResource("Data/data_monster.json", "[]");
  UserData* u = UserData::getInstance();
  u->setKillMonster(5, 300);
  // The record is queued even with no price: three hundreds at 0 coins.
  EXPECT_EQ(pending(), (std::vector<std::pair<int, int>>{{5, 0}}));
  EXPECT_EQ(u->getKillMonster(5), 300);
}

}  // namespace
