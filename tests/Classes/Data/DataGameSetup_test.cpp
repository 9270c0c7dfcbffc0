/*
 * Checks how JSON tables turn into stage rows, strings, item prices and infinity waves, and how
 * TableLookup reads single values from them. Tests write their tables through env.writeResource
 * before they first ask for the DataGameSetup singleton, so the files are in place when loading
 * happens. Stage rows come ready from getStageInfo(), while the infinity list exists after a call
 * to setInfinityInfo(). Damaged input is expected to leave a table null, or a value at its
 * default, with a line in the log that env.logCount() can find.
 */
#include "Data/DataGameSetup.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdlib>
#include <set>

#include "Data/DataStage.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "support/engine_test.h"

namespace {

class DataGameSetupTest : public tw::EngineTest {
 protected:
  // Gives null for a stage without rows, so a test should first assert that the stage has some.
  // The index is passed on as it is, and a negative i would become a huge size_t.
  DataStage* row(int stage, int i) {
    eng::ObjectArray* rows = DataGameSetup::sharedDataGameSetup()->getStageInfo(stage);
    return rows ? rows->atAs<DataStage>(static_cast<std::size_t>(i)) : nullptr;
  }
};

TEST_F(DataGameSetupTest, IndexesStageRowsByStageInFileOrder) {
  // The columns are stage, monsterNo, spawnTurn, missionType, isBoss, timeLimit, turnLimit and
  // isCrown. The third row, for example, is stage 7, monster 3, turn -2, mission 3, a boss, 60, 20
  // and a crown.
  env.writeResource("Data/data_stage.json",
                    "[[7,1,0,3,0,60,20,1],[8,2,1,1,0,0,0,0],[7,3,-2,3,1,60,20,1],[9,4,5,2,0,90]]");
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  ASSERT_NE(setup->getStageInfo(7), nullptr);
  // The row of stage 8 stands between the two rows of stage 7, so grouping must not depend on a
  // stage's rows being neighbours.
  ASSERT_EQ(setup->getStageInfo(7)->count(), 2u);
  EXPECT_EQ(row(7, 0)->monsterNo, 1);
  EXPECT_EQ(row(7, 1)->monsterNo, 3);
  EXPECT_EQ(row(7, 1)->spawnTurn, -2);
  EXPECT_TRUE(row(7, 1)->isBoss);
  EXPECT_TRUE(row(7, 0)->isCrown);
  EXPECT_EQ(row(7, 0)->missionType, 3);
  EXPECT_EQ(row(7, 0)->timeLimit, 60);
  EXPECT_EQ(row(7, 0)->turnLimit, 20);
  // A row with only six columns.
  EXPECT_EQ(row(9, 0)->timeLimit, 90);
  // Columns the row does not have read as zero or false, here the seventh and eighth.
  EXPECT_EQ(row(9, 0)->turnLimit, 0);
  EXPECT_FALSE(row(9, 0)->isCrown);
  // A stage without rows gives null, not an empty array, so callers have to test the pointer.
  EXPECT_EQ(setup->getStageInfo(0), nullptr);
  EXPECT_EQ(setup->getStageInfo(161), nullptr);
}

TEST_F(DataGameSetupTest, InitDataRebuildsTheRowsAsNewObjects) {
  env.writeResource("Data/data_stage.json", "[[1,5,2,1,1,30,10,0]]");
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  eng::Ptr<eng::ObjectArray> kept = setup->getStageInfo(1);
  // Holding the old row matters for the address comparison below: were it freed, the new row could
  // be placed at the same address and look like the old one.
  eng::Ptr<DataStage> before = kept->atAs<DataStage>(0);
  setup->initData();
  DataStage* after = row(1, 0);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before.get());
  EXPECT_EQ(after->monsterNo, before->monsterNo);
  EXPECT_EQ(after->spawnTurn, before->spawnTurn);
  EXPECT_EQ(after->timeLimit, before->timeLimit);
  EXPECT_TRUE(after->isBoss);
  // A caller that kept the old rows still holds them.
  EXPECT_EQ(kept->count(), 1u);
}

TEST_F(DataGameSetupTest, MissingOrDamagedTablesStayEmptyWithALogLine) {
  // The text breaks off inside the first record, so it is not valid JSON, while the stage table
  // below is valid but has an object at the top. The fence table has no file at all.
  env.writeResource("Data/data_monster.json", "[{\"DATAENEMY_HP\": 10,");
  env.writeResource("Data/data_stage.json", "{\"not\": \"an array\"}");
  env.writeResource("Data/data_string.json", "[{\"STR_ENG\": \"Hello\"}, {\"STR_ENG\": 12}, 5, {}]");
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  EXPECT_FALSE(setup->onLoadEnemyData());
  EXPECT_TRUE(setup->enemyData.isNull());
  EXPECT_TRUE(setup->fenceData.isNull());
  EXPECT_GE(env.logCount("DataGameSetup::onLoadEnemyData"), 1);
  // The test does not call onLoadFenceData() itself, so this line comes from the loading done
  // behind the calls above.
  EXPECT_GE(env.logCount("DataGameSetup::onLoadFenceData cannot read Data/data_fence.json"), 1);
  EXPECT_EQ(setup->getStageInfo(0), nullptr);
  // Look-ups can be chained on a table that failed to load: row() on a null table gives something
  // intOf() reads as its default.
  EXPECT_EQ(TableLookup::intOf(TableLookup::row(setup->enemyData, 0), "DATAENEMY_HP"), 0);

  EXPECT_EQ(setup->getString(0), "Hello");
  // Index 1 has a number for its text, 2 is no record, 3 has no STR_ENG, 4 is just past the end,
  // and -1 and 1000 are far outside.
  for (int n : {-1, 1, 2, 3, 4, 1000}) EXPECT_EQ(setup->getString(n), "") << n;
  // The non-const operator[] of a Json::Value inserts a null at an index past the end, so asking
  // for 1000 that way would make the size 1001.
  EXPECT_EQ(setup->stringData.size(), 4u);  // look-ups never grow the table
}

TEST_F(DataGameSetupTest, ATableNestedPastTheReadersDepthLimitIsRefusedWithALogLine) {
  // The brackets balance, so the text is well-formed and only its depth can make it fail. The
  // Reader of jsoncpp answers too deep a nesting with an exception, not with a false result, yet
  // the loader is expected to return false.
  env.writeResource("Data/data_fence.json", std::string(5000, '[') + std::string(5000, ']'));
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  EXPECT_FALSE(setup->onLoadFenceData());
  EXPECT_TRUE(setup->fenceData.isNull());
  EXPECT_GE(env.logCount("DataGameSetup::onLoadFenceData Data/data_fence.json is not valid JSON: "), 1);
}

TEST_F(DataGameSetupTest, LookupsGiveTheirDefaultForWrongTypes) {
  Json::Value table;
  Json::Reader().parse(R"([{"n": 3, "d": 2.9, "s": "x", "b": true, "big": 9999999999, "t": "12"}, [1, "2", null]])",
                       table);
  const Json::Value& record = TableLookup::row(table, 0);
  EXPECT_EQ(TableLookup::intOf(record, "n", -1), 3);
  // A fraction is cut off, not rounded: 2.9 gives 2.
  EXPECT_EQ(TableLookup::intOf(record, "d", -1), 2);
  EXPECT_EQ(TableLookup::intOf(record, "s", -1), -1);
  // A boolean does not count as a number, although jsoncpp's own asInt() would turn true into 1.
  EXPECT_EQ(TableLookup::intOf(record, "b", -1), -1);
  // 9999999999 is above the int maximum of 2147483647, so the default is given and not a wrapped
  // value.
  EXPECT_EQ(TableLookup::intOf(record, "big", -1), -1);
  // Digits inside a text are not parsed here, unlike in the server records that UserData merges.
  EXPECT_EQ(TableLookup::intOf(record, "t", -1), -1);
  EXPECT_EQ(TableLookup::intOf(record, "missing", -1), -1);
  EXPECT_EQ(TableLookup::textOf(record, "s", "d"), "x");
  EXPECT_EQ(TableLookup::textOf(record, "n", "d"), "d");
  EXPECT_EQ(TableLookup::intAt(TableLookup::row(table, 1), 0, -1), 1);
  EXPECT_EQ(TableLookup::intAt(TableLookup::row(table, 1), 1, -1), -1);
  EXPECT_EQ(TableLookup::intAt(TableLookup::row(table, 1), 2, -1), -1);
  EXPECT_EQ(TableLookup::intAt(TableLookup::row(table, 1), 9, -1), -1);
  EXPECT_EQ(TableLookup::intOf(TableLookup::row(table, 1), "n", -1), -1);  // an array is not a record
  EXPECT_EQ(TableLookup::intAt(record, 0, -1), -1);                        // a record is not a row
  EXPECT_TRUE(TableLookup::row(table, -1).isNull());
}

TEST_F(DataGameSetupTest, APresentValueOfAnotherTypeIsLoggedOncePerNameAndAnAbsentOneNot) {
  Json::Value table;
  Json::Reader().parse(R"([{"n": "x", "s": 4, "z": null, "big": 1e12}, [1, "2"]])", table);
  const Json::Value& record = TableLookup::row(table, 0);
  // Three passes over six reads make 18 look-ups, of which four names or columns are wrong; the
  // counts below show that repeats stay silent.
  for (int i = 0; i < 3; ++i) {  // read as every frame would
    EXPECT_EQ(TableLookup::intOf(record, "n", 5), 5);
    EXPECT_EQ(TableLookup::textOf(record, "s", "d"), "d");
    EXPECT_EQ(TableLookup::intOf(record, "big", 0), 0);
    EXPECT_EQ(TableLookup::intAt(TableLookup::row(table, 1), 1, 7), 7);
    EXPECT_EQ(TableLookup::intOf(record, "z", 1), 1);
    EXPECT_EQ(TableLookup::intOf(record, "missing", 2), 2);
  }
  EXPECT_EQ(env.logCount(R"(TableLookup: "n" holds a text, not a number; read as 5)"), 1);
  EXPECT_EQ(env.logCount(R"(TableLookup: "s" holds a number, not a text; read as "d")"), 1);
  EXPECT_EQ(env.logCount(R"(TableLookup: "big" holds a number, not a number within the int range; read as 0)"), 1);
  EXPECT_EQ(env.logCount("TableLookup: column 1 holds a text, not a number; read as 7"), 1);
  // The bare prefix matches the four lines counted above, so a total of 4 leaves none for "z" and
  // "missing".
  EXPECT_EQ(env.logCount("TableLookup:"), 4);  // null and absent values stand for none
}

TEST_F(DataGameSetupTest, StartsWithTheGameInProgressDefaults) {
  env.writeResource("Data/data_dummy_network.json", R"({"NET_ID_UPDATE_TUTORIAL_ITEM": 5})");
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  EXPECT_EQ(setup->getSTAGE_NUMBER(), 0);
  EXPECT_EQ(setup->getCURRENT_COMBO(), 0);
  EXPECT_EQ(setup->getITEM_REPAIR_X(), -1);
  EXPECT_EQ(setup->getITEM_WIND(), 0);
  EXPECT_EQ(setup->getITEM_ANESTHETIC_X(), -1);
  EXPECT_EQ(setup->getITEM_ANESTHETIC_Y(), -1);
  EXPECT_FALSE(setup->getSTAGE_TUTORIAL());
  EXPECT_EQ(setup->getSTAGE_OFFSET_Y(), 0.0f);
  EXPECT_EQ(setup->getBEFORE_LAST_STAGE(), -1);
  EXPECT_FALSE(setup->getIS_POPUP_DAYATTEND());
  EXPECT_FALSE(setup->getIS_POPUP_STARTER());
  EXPECT_EQ(setup->getInfinityInfo(), nullptr);
  // The bound is inclusive, so CURRENT_KILL_COUNT needs kMonsterCount + 1 slots; monster numbers
  // start at 1 in the tables.
  for (int n = 0; n <= DataGameSetup::kMonsterCount; ++n) EXPECT_EQ(setup->CURRENT_KILL_COUNT[n], 0);
  // The canned-reply table is never loaded, even when its file is there.
  EXPECT_TRUE(setup->dummyNetworkData.isNull());
  EXPECT_EQ(TableLookup::intOf(setup->dummyNetworkData, "NET_ID_UPDATE_TUTORIAL_ITEM", 0), 0);

  // A negative star count is raised to zero by the time it is read.
  setup->setCURRENT_STAR(-4);
  EXPECT_EQ(setup->getCURRENT_STAR(), 0);
  // Setting a count above zero also switches on the flag that goes with it.
  setup->setIS_SET_ITEM_POWERSHOT_COUNT(2);
  EXPECT_TRUE(setup->getIS_SET_ITEM_POWERSHOT());
}

// A piece costs the item's base price times its place in the player's stock, counting those
// already held. With base 500 and two held, the next costs 500 * 3 = 1500.
TEST_F(DataGameSetupTest, ItemPriceRisesWithEveryPieceHeld) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  EXPECT_EQ(setup->getItemPrice(1, 1), 500);
  user->setitem4(1);
  // One piece is held, so the two bought are the second and third: 8000 + 12000 = 20000.
  EXPECT_EQ(setup->getItemPrice(4, 2), 4000 * 2 + 4000 * 3);
  user->setitem1(2);
  EXPECT_EQ(setup->getItemPrice(1, 1), 1500);
  // The ten pieces are the 3rd to the 12th, whose places add up to 75, giving 37500. The query
  // before this one bought nothing, so counting starts at 3 again.
  EXPECT_EQ(setup->getItemPrice(1, 10), 500 * (3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12));
  user->setitem5(3);
  // Item 5 has a price of zero, so holding three makes no difference.
  EXPECT_EQ(setup->getItemPrice(5, 3), 0);
  EXPECT_EQ(setup->getItemPrice(2, 0), 0);
  EXPECT_EQ(setup->getItemPrice(3, -2), 0);
}

// Infinity waves: row {period, monster, count}.
std::string waves(std::initializer_list<std::array<int, 3>> rows) {
  std::string out = "[";
  for (const auto& r : rows) {
    // Before the first row the text is just the opening bracket, so a length above 1 means a comma
    // is due.
    if (out.size() > 1) out += ",";
    out += "{\"INFINITY_PERIOD\":" + std::to_string(r[0]) + ",\"INFINITY_MONSTER_NO\":" + std::to_string(r[1]) +
           ",\"INFINITY_MONSTER_CNT\":" + std::to_string(r[2]) + "}";
  }
  return out + "]";
}

// Builds the infinity list anew and copies its pointers out. The vector does not own the rows, so
// use it before the next setInfinityInfo() call. The cast relies on the list holding DataStage
// objects.
std::vector<DataStage*> infinityRows() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setInfinityInfo();
  std::vector<DataStage*> out;
  for (eng::Object* o : *setup->getInfinityInfo()) out.push_back(static_cast<DataStage*>(o));
  return out;
}

TEST_F(DataGameSetupTest, InfinityGroupsSpawnInBatchesOfFive) {
  // Period 1 sends 4 + 3 = 7 monsters, split into batches of five and two; period 2 sends one
  // batch of three. That makes ten rows on three spawn turns.
  env.writeResource("Data/data_infinity.json", waves({{1, 10, 4}, {1, 11, 3}, {2, 12, 3}}));
  for (long seed : {1L, 2L, 3L, 77L}) {
    SCOPED_TRACE(seed);
    // A fixed seed makes the drand48 family repeat its sequence, so a failing case can be run
    // again with the seed from the trace.
    srand48(seed);
    std::vector<DataStage*> rows = infinityRows();
    ASSERT_EQ(rows.size(), 10u);
    const int t1 = rows[0]->spawnTurn;
    EXPECT_GE(t1, 3);
    EXPECT_LE(t1, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[i]->spawnTurn, t1);
    const int t2 = rows[5]->spawnTurn;
    EXPECT_GE(t2 - t1, 3);
    EXPECT_LE(t2 - t1, 5);
    // The second batch holds the two left over from period 1. It is not filled up with monsters of
    // period 2, which wait for a turn of their own.
    EXPECT_EQ(rows[6]->spawnTurn, t2);
    const int t3 = rows[7]->spawnTurn;
    EXPECT_GE(t3 - t2, 3);
    EXPECT_LE(t3 - t2, 5);
    int tens = 0;
    // Only the number of each monster in the group is checked, because its order is left open:
    // four of the seven are monster 10, wherever they stand.
    for (int i = 0; i < 7; ++i) tens += rows[i]->monsterNo == 10;
    EXPECT_EQ(tens, 4);
    for (int i = 7; i < 10; ++i) {
      EXPECT_EQ(rows[i]->spawnTurn, t3);
      EXPECT_EQ(rows[i]->monsterNo, 12);  // the last group is emitted though no row follows it
    }
    for (DataStage* r : rows) {
      EXPECT_EQ(r->stage, 0);
      EXPECT_EQ(r->missionType, 1);
      EXPECT_FALSE(r->isBoss);
      EXPECT_EQ(r->timeLimit, 0);
      EXPECT_EQ(r->turnLimit, 0);
      EXPECT_FALSE(r->isCrown);
    }
  }
}

TEST_F(DataGameSetupTest, InfinityEdgeTables) {
  // The period number is a label for grouping and not a delay: period 4 as the first group still
  // spawns on turn 3 to 5.
  env.writeResource("Data/data_infinity.json", waves({{4, 9, 1}}));
  std::vector<DataStage*> one = infinityRows();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_GE(one[0]->spawnTurn, 3);
  EXPECT_LE(one[0]->spawnTurn, 5);
}

TEST_F(DataGameSetupTest, InfinityDamagedCountsAreBounded) {
  // Counts of -4 and 0 send nobody, even where they make up a whole period. Period 3 sends its
  // two, and the count of 2000000000 is cut to 10000, hence 10002 rows.
  env.writeResource("Data/data_infinity.json",
                    waves({{1, 9, -4}, {1, 8, 0}, {2, 7, 0}, {3, 6, 2}, {4, 5, 2000000000}}));
  std::vector<DataStage*> rows = infinityRows();
  ASSERT_EQ(rows.size(), 2u + 10000u);
  EXPECT_EQ(rows[0]->monsterNo, 6);
  EXPECT_EQ(rows[1]->monsterNo, 6);
  EXPECT_EQ(rows.back()->monsterNo, 5);
  // Rows are numbered from zero in the log, so row 4 is the fifth.
  EXPECT_EQ(env.logCount("DataGameSetup::setInfinityInfo row 4 sends 2000000000 monsters"), 1);
}

TEST_F(DataGameSetupTest, InfinityGroupClosesAtTwentyRows) {
  std::string table = "[";
  for (int i = 0; i < 20; ++i) table += "{\"INFINITY_PERIOD\":1,\"INFINITY_MONSTER_NO\":1,\"INFINITY_MONSTER_CNT\":1},";
  // This 21st row has the same period as the twenty before it, so only the limit on rows can put
  // it into another group.
  table += "{\"INFINITY_PERIOD\":1,\"INFINITY_MONSTER_NO\":99,\"INFINITY_MONSTER_CNT\":3}]";
  env.writeResource("Data/data_infinity.json", table);
  srand48(5);
  std::vector<DataStage*> rows = infinityRows();
  ASSERT_EQ(rows.size(), 23u);
  // Had monster 99 joined the first group, it could turn up among these rows.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rows[i]->monsterNo, 1) << i;
  std::set<int> turns;
  for (int i = 20; i < 23; ++i) {
    EXPECT_EQ(rows[i]->monsterNo, 99);
    turns.insert(rows[i]->spawnTurn);
  }
  ASSERT_EQ(turns.size(), 1u);
  // Three monsters fit in one batch, and that batch comes after the last one of the closed group.
  EXPECT_GT(*turns.begin(), rows[19]->spawnTurn);
}

TEST_F(DataGameSetupTest, EmptyInfinityTableGivesAnEmptyList) {
  std::vector<DataStage*> rows = infinityRows();
  EXPECT_TRUE(rows.empty());
  // After setInfinityInfo() an empty table gives an empty list; null is what getInfinityInfo()
  // gives before the first such call.
  EXPECT_NE(DataGameSetup::sharedDataGameSetup()->getInfinityInfo(), nullptr);
}

}  // namespace
