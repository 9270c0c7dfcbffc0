// The winnability model counts turns, fences and limits as the battle rules do.
#include "win_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "monster_catalog.h"

namespace {

using tablegen::MonsterCatalog;
using tablegen::StageRow;
using tablegen::WinModel;

class TablegenWinModel : public ::testing::Test {
 protected:
  void SetUp() override {
    monsters.buildChapter(0, 10);
    const tablegen::Monster& walker = monsters.at(1);
    // The cases below are worked out for this walker.
    ASSERT_EQ(walker.hp, 15);
    ASSERT_EQ(walker.attack, 3);
    ASSERT_EQ(walker.movement, 1);
    ASSERT_EQ(walker.range, 1);
    ASSERT_EQ(walker.type, 2);
  }

  static StageRow walkerRow(int spawnTurn, int mission, int turnLimit = 0, int timeLimit = 0) {
    StageRow row;
    row.stage = 1;
    row.monster = 1;
    row.spawnTurn = spawnTurn;
    row.mission = mission;
    row.turnLimit = turnLimit;
    row.timeLimit = timeLimit;
    return row;
  }

  MonsterCatalog monsters;
};

TEST_F(TablegenWinModel, FencedStageAllowsTheWalkAndTheFenceTime) {
  // Spawned at turn 2, it reaches row 21 after 21 turns; a level-1 fence shared with a second
  // shooter lasts floor(100 / 6) = 16 turns more: 37 turns of hits, turns 2 to 38.
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 1)}, monsters), 15.0 / 37, 1e-6);
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 1), walkerRow(2, 1)}, monsters), 30.0 / 37, 1e-6);
}

TEST_F(TablegenWinModel, StageWithoutFencesEndsBeforeTheFenceLine) {
  // Mission 6: the walker must die before it steps onto row 22: turns 2 to 22.
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 6, 100)}, monsters), 15.0 / 21, 1e-6);
  // A turn limit of 12 leaves turns 2 to 11.
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 6, 12)}, monsters), 15.0 / 10, 1e-6);
}

TEST_F(TablegenWinModel, TimeLimitCountsTwoSecondsATurn) {
  // Mission 8 with 100 s: 50 turns, more than the walk and the fence time (deadline 39).
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 8, 0, 1)}, monsters), 15.0 / 37, 1e-6);
  // Mission 10 has no fences: deadline 23 (turns 2 to 22).
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 10, 0, 1)}, monsters), 15.0 / 21, 1e-6);
}

TEST_F(TablegenWinModel, EarliestDeadlineComesFirst) {
  const tablegen::Monster& shooter = monsters.at(3);
  ASSERT_EQ(shooter.hp, 20);
  ASSERT_EQ(shooter.attack, 4);
  ASSERT_EQ(shooter.range, 3);
  // Walker from turn 2, deadline 39; shooter from turn 4, deadline 4 + 19 + floor(100 / 8) = 35.
  // Working on the walker first would leave the shooter short; the shooter first needs only
  // 35 hit points in the 37 turns 2 to 38.
  StageRow shooterRow = walkerRow(4, 1);
  shooterRow.monster = 3;
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 1), shooterRow}, monsters), 35.0 / 37, 1e-6);
}

TEST_F(TablegenWinModel, SurvivalIgnoresMonstersThatCannotBreakThroughInTime) {
  EXPECT_EQ(WinModel::smallestWinningRate({walkerRow(2, 7, 30)}, monsters), 0.0);
  EXPECT_TRUE(std::isinf(WinModel::margin({walkerRow(2, 7, 30)}, monsters, 10)));
  // With 40 turns to survive it has to die by its deadline, turn 39.
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(2, 7, 40)}, monsters), 15.0 / 37, 1e-6);
}

TEST_F(TablegenWinModel, MonsterStandingOnTheFieldIsCloserToTheFence) {
  // Spawn turn -5: row 5 from turn 0; it reaches row 21 after 16 turns, then 16 turns of fence.
  EXPECT_NEAR(WinModel::smallestWinningRate({walkerRow(-5, 1)}, monsters), 15.0 / 32, 1e-6);
  EXPECT_NEAR(WinModel::margin({walkerRow(-5, 1)}, monsters, 15.0), 32.0, 1e-4);
}

}  // namespace
