/*
 * Checks the battlefield's rules on small hand-written tables: where monsters and fences are
 * placed, when rows spawn, how monsters walk, attack and die, and how BattleEffect names and
 * shares its animations. A test writes its tables first, since field() builds the battle from
 * them, then raises the turn and steps frames by hand. Lanes come from the lrand48 generator, so a
 * test that predicts them computes the permutation, seeds again with the same number and only then
 * lets the battlefield draw. Raising the turn alone changes nothing on the field until a frame is
 * stepped.
 */
#include <cstdlib>

#include "Battle/BattleEffect.h"
#include "battle_fixture.h"
#include "eng/actions/animate.h"
#include "eng/ptr.h"

namespace tw {
namespace {

// The lane permutation the battlefield draws after srand48(seed).
std::vector<int> lanesAfter(long seed) {
  // Uses up the generator's numbers, so callers must seed again before the battlefield draws.
  srand48(seed);
  std::vector<int> p(7, -1);
  for (int i = 0; i < 7; ++i) {
    int k;
    // Draws again while the slot is taken. For draws 3, 3, 0 the first fills p[3] with 0, the
    // second is thrown away and the third fills p[0] with 1. The repeats count too: a different
    // number of draws would shift every later lane.
    do k = static_cast<int>(lrand48() % 7);
    while (p[static_cast<std::size_t>(k)] != -1);
    p[static_cast<std::size_t>(k)] = i;
  }
  return p;
}

int laneOf(const EnemyObject* e) { return e->getDataEnemy()->lane; }
int rowOf(const EnemyObject* e) { return e->getDataEnemy()->row; }

TEST_F(BattleTest, SetUpPlacesPreStartMonstersFencesAndTheScore) {
  // A negative turn stands on the field from the start, at the row of its absolute value: -2 gives
  // row 2, -5 gives row 5. The rows of turns 3 and 0 are not placed by the set-up, which leaves
  // two monsters.
  writeTables({Row{kWalker, -2}, Row{kTiny, -5}, Row{kRunner, 3}, Row{kWalker, 0}});
  UserData::getInstance()->setWallLevel(4, 2);
  // Item settings made before the battle, to show that the set-up resets them to 0 and -1.
  setup()->setITEM_WIND(1);
  setup()->setITEM_REPAIR_X(3);
  const std::vector<int> p = lanesAfter(11);
  srand48(11);
  field();
  ASSERT_EQ(enemyCount(), 2u);
  EXPECT_EQ(laneOf(enemy(0)), p[0]);
  EXPECT_EQ(rowOf(enemy(0)), 2);
  // Rows are 21 apart, counted down from 870: 870 - 2 x 21 = 828.
  EXPECT_FLOAT_EQ(enemy(0)->positionY(), 828);
  EXPECT_FLOAT_EQ(enemy(0)->positionX(), BattleLayer::laneX(p[0]));
  EXPECT_EQ(laneOf(enemy(1)), p[1]);
  EXPECT_EQ(rowOf(enemy(1)), 5);
  EXPECT_EQ(enemy(0)->tag(), 1);
  EXPECT_EQ(enemy(1)->tag(), 2);
  // The order is the negated height, so a monster further down the field gets a greater order than
  // one behind it.
  EXPECT_EQ(enemy(0)->zOrder(), -828);
  ASSERT_EQ(layer->getWalls()->count(), 7u);
  for (int lane = 0; lane < 7; ++lane) {
    EXPECT_FLOAT_EQ(wall(lane)->positionX(), 58.0f + 75.0f * static_cast<float>(lane));
    EXPECT_FLOAT_EQ(wall(lane)->positionY(), 408);
    EXPECT_EQ(wall(lane)->getDataFence()->row, 22);
    EXPECT_EQ(wall(lane)->tag(), GameObject::kDefaultTag);
  }
  // Only lane 4 was given wall level 2, which raises its fence from 100 to 150 hit points.
  EXPECT_FLOAT_EQ(wall(4)->getDataFence()->hp, 150);
  // The score holds the fences' hit points from the start.
  EXPECT_EQ(setup()->getCURRENT_SCORE(), 6 * 100 + 150);
  EXPECT_EQ(setup()->getITEM_WIND(), 0);
  EXPECT_EQ(setup()->getITEM_REPAIR_X(), -1);
  EXPECT_EQ(setup()->getITEM_MISSILE_X(), -1);
  // Counts every row of the table, including the two that are not on the field yet.
  EXPECT_EQ(layer->getRowCount(), 4);
  EXPECT_EQ(layer->getMissionType(), 1);
}

TEST_F(BattleTest, RowsSpawnWhenTheirTurnComesAndASkippedTurnLosesNone) {
  writeTables({Row{kWalker, 0}, Row{kTiny, 1}, Row{kRunner, 2}, Row{kWalker, 3}});
  field();
  env.stepFrames(3);
  EXPECT_EQ(enemyCount(), 0u);  // turn 0 is never spawned
  const std::vector<int> p = lanesAfter(5);
  srand48(5);
  turns(2);  // the turn rises by two in one step
  env.stepFrames(1);
  ASSERT_EQ(enemyCount(), 2u);
  EXPECT_EQ(enemy(0)->getDataEnemy()->monsterNo, kTiny);
  // The rows of turns 1 and 2 take consecutive entries of one permutation, because both spawn in
  // the same step.
  EXPECT_EQ(laneOf(enemy(0)), p[0]);
  EXPECT_EQ(enemy(1)->getDataEnemy()->monsterNo, kRunner);
  EXPECT_EQ(laneOf(enemy(1)), p[1]);
  EXPECT_EQ(rowOf(enemy(0)), 0);
  EXPECT_FLOAT_EQ(enemy(0)->positionY(), 870);
  // Remembers the turn already handled, so further frames in the same turn add no monsters.
  EXPECT_EQ(layer->getLastTurn(), 2);
  env.stepFrames(5);
  EXPECT_EQ(enemyCount(), 2u);
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(enemyCount(), 3u);
}

TEST_F(BattleTest, EighthRowOfATurnStandsBehindTheFirst) {
  std::vector<Row> rows(8, Row{kTiny, 1});
  writeTables(rows);
  field();
  const std::vector<int> p = lanesAfter(3);
  srand48(3);
  turns(1);
  env.stepFrames(1);
  ASSERT_EQ(enemyCount(), 8u);
  std::vector<int> seen;
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(rowOf(enemy(i)), 0);
    seen.push_back(laneOf(enemy(i)));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Seven lanes are used up, so the eighth row starts over at the permutation's first lane, one
  // row further back: 870 + 21 = 891.
  EXPECT_EQ(laneOf(enemy(7)), p[0]);
  EXPECT_EQ(rowOf(enemy(7)), -1);
  EXPECT_FLOAT_EQ(enemy(7)->positionY(), 891);
}

TEST_F(BattleTest, FreeCellSearchAndLargeMonstersAtTheRightEdge) {
  writeTables({Row{kTiny, 9}});
  field();
  layer->createEnemy(kTiny, 2, false);
  layer->createEnemy(kTiny, 1, false);
  // Cell (2, 0) is taken, so the search keeps the lane and steps back to row -1.
  layer->createEnemy(kTiny, 2, false);
  EXPECT_EQ(laneOf(enemy(2)), 2);
  EXPECT_EQ(rowOf(enemy(2)), -1);
  layer->createEnemy(kTiny, 0, false);
  layer->createEnemy(kTiny, 0, false);
  EXPECT_EQ(laneOf(enemy(4)), 0);
  EXPECT_EQ(rowOf(enemy(4)), -1);
  // The large monster is two lanes wide. Asked for at lane 6 it moves to lane 5, so that it covers
  // 5 and 6 and stays on the field.
  layer->createEnemy(kBrute, 6, false);
  EXPECT_EQ(laneOf(enemy(5)), 5);
  EXPECT_EQ(rowOf(enemy(5)), 0);
  // The cell test: a large monster covers its second lane; a fence wins over a monster.
  EXPECT_EQ(layer->checkFrontObject(nullptr, 6, 0), 1);
  // The monster passed in is left out of the test, otherwise it would block itself. Results are 0
  // for a free cell, 1 for a monster and 2 for a fence.
  EXPECT_EQ(layer->checkFrontObject(enemy(5), 6, 0), 0);
  EXPECT_EQ(layer->checkFrontObject(nullptr, 3, 22), 2);
  EXPECT_EQ(layer->checkFrontObject(nullptr, 3, 21), 0);
}

TEST_F(BattleTest, DamagedTablesAndStagesBuildSafely) {
  writeStages({{Row{99, -1}, Row{kTiny, -2}}, {}});
  UserData::getInstance()->setWallLevel(0, 9);
  UserData::getInstance()->setWallLevel(1, -3);
  field(1);
  EXPECT_EQ(env.logCount("monster 99 is not in the monster table"), 1);
  // Levels out of range are limited when the fence is built: 9 gives the 150 of level 2 and -3
  // gives 100. The stored level stays 9.
  EXPECT_FLOAT_EQ(wall(0)->getDataFence()->hp, 150);
  EXPECT_FLOAT_EQ(wall(1)->getDataFence()->hp, 100);
  EXPECT_EQ(UserData::getInstance()->getWallLevel(0), 9);
  env.stepSeconds(1);
  // The unknown monster has no hit points: it dies, is counted, and has no kill counter.
  EXPECT_EQ(layer->getKills(), 1);
  EXPECT_EQ(env.logCount("monster number 0 has no kill counter"), 1);
  layer->removeFromParent();
  field(2);
  EXPECT_EQ(env.logCount("no spawn rows"), 1);
  EXPECT_EQ(enemyCount(), 0u);
  turns(3);
  env.stepSeconds(1);
  // An empty field is not a clear when the stage has no rows, even after three turns.
  EXPECT_FALSE(layer->checkGameMission());
}

TEST_F(BattleTest, ShotsStartAtTheRowsLineInWholePixels) {
  EXPECT_EQ(BattleLayer::shotY(21), 417);
  // Shots have a line of their own: at row 22 it lies at 395, 13 below the row's 408, while at row
  // 0 both are 870.
  EXPECT_EQ(BattleLayer::shotY(22), 395);
  EXPECT_EQ(BattleLayer::shotY(0), 870);
  EXPECT_FLOAT_EQ(BattleLayer::rowY(22), 408);
}

TEST_F(BattleTest, KillsAreCountedByMonsterNumberWhenTheyLeave) {
  writeTables({Row{kTiny, -1}, Row{kTiny, -2}, Row{kWalker, -3}});
  field();
  env.stepFrames(1);
  // Exactly 0 and below 0 both count as dead. The kill is booked only once the dying monster has
  // left, not when its state changes.
  enemy(0)->getDataEnemy()->hp = 0;
  enemy(2)->getDataEnemy()->hp = -3;
  env.stepFrames(1);
  EXPECT_EQ(enemy(0)->getState(), EnemyObject::kStateDying);
  EXPECT_EQ(layer->getKills(), 0);
  env.stepSeconds(0.4);
  EXPECT_EQ(layer->getKills(), 2);
  EXPECT_EQ(enemyCount(), 1u);
  EXPECT_EQ(setup()->CURRENT_KILL_COUNT[kTiny], 1);
  EXPECT_EQ(setup()->CURRENT_KILL_COUNT[kWalker], 1);
}

TEST_F(BattleTest, MonstersWalkStopBehindOthersAndAttackAFenceInReach) {
  writeTables({Row{kRunner, -5}, Row{kWalker, -1}, Row{kShooter, -7}});
  field();
  place(enemy(0), 3, 8);
  place(enemy(1), 3, 10);
  place(enemy(2), 5, 17);
  env.stepFrames(1);  // appearing -> standing, no move
  EXPECT_EQ(rowOf(enemy(1)), 10);
  EXPECT_EQ(enemy(1)->getState(), EnemyObject::kStateStanding);
  // Monsters move in array order, so the runner is tested against the walker's old row 10 before
  // the walker steps to 11.
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(rowOf(enemy(0)), 9);  // the runner, first in order, stops in front of the walker
  EXPECT_EQ(rowOf(enemy(1)), 11);
  EXPECT_EQ(rowOf(enemy(2)), 18);
  // The row changes at once, while the picture is given time to slide to the new place.
  env.stepSeconds(0.4);
  EXPECT_FLOAT_EQ(enemy(1)->positionY(), BattleLayer::rowY(11));
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(rowOf(enemy(0)), 10);  // one row free before the walker, which has walked on
  EXPECT_EQ(rowOf(enemy(2)), 19);
  // The shooter looks three rows ahead: from row 19 the fence at 22 is in reach.
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(rowOf(enemy(2)), 19);
  EXPECT_EQ(enemy(2)->getState(), EnemyObject::kStateAttackPending);
  env.stepFrames(1);
  EXPECT_EQ(enemy(2)->getState(), EnemyObject::kStateAttacking);
  env.stepSeconds(0.25);
  ASSERT_EQ(layer->getEnemyMissiles()->count(), 1u);
  auto* shot = layer->getEnemyMissiles()->atAs<EnemyMissileObject>(0);
  EXPECT_EQ(shot->getKind(), 1);
  EXPECT_FLOAT_EQ(shot->getAtk(), 7);
  EXPECT_FLOAT_EQ(shot->positionY(), static_cast<float>(BattleLayer::shotY(19)));
  EXPECT_EQ(enemy(2)->getState(), EnemyObject::kStateStanding);
  const int before = setup()->getCURRENT_SCORE();
  env.stepSeconds(1.5);
  // The shot's 7 points come off the fence, 100 - 7 = 93, and off the score, which includes the
  // fences' hit points.
  EXPECT_FLOAT_EQ(wall(5)->getDataFence()->hp, 93);
  EXPECT_EQ(setup()->getCURRENT_SCORE(), before - 7);
  EXPECT_EQ(layer->getEnemyMissiles()->count(), 0u);
  EXPECT_EQ(countCalls("game_se_defence_atk_001.mp3"), 1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(BattleTest, FrameFormatsOfTheTablesTakeOneNumberOnly) {
  struct Case {
    const char* format;
    const char* name;
  };
  // Accepted are formats with a single number, beside which %% may stand for a percent sign. A
  // text conversion, a second number, a huge width or no number at all gives an empty name.
  for (const Case& c :
       {Case{"enemy_007_%03d.png", "enemy_007_004.png"}, Case{"a_%d_%%.png", "a_4_%.png"}, Case{"bad_%s.png", ""},
        Case{"two_%d_%d.png", ""}, Case{"wide_%0999999d.png", ""}, Case{"none.png", ""}, Case{"", ""}}) {
    EXPECT_EQ(BattleEffect::frameName(c.format, 4), c.name) << c.format;
  }
  EXPECT_EQ(env.logCount("bad_%s.png\" is not a frame format"), 1);
  EXPECT_EQ(BattleEffect::frameName("bad_%s.png", 5), "");
  EXPECT_EQ(env.logCount("bad_%s.png\" is not a frame format"), 1);  // once per format
}

TEST_F(BattleTest, EachKindOfEffectMakesItsAnimationOnce) {
  addFrames(BattleEffect::frameNames("spark_%03d.png", 1, 4));
  // The format as a text of its own: kinds are told apart by what they say, not where they are.
  const std::string format = "spark_%03d.png";
  eng::Animate* a = BattleEffect::animate("spark_%03d.png", 1, 4, 0.4f);
  eng::Animate* b = BattleEffect::animate(format.c_str(), 1, 4, 0.4f);
  // Equal format text, frames and time lead to one shared animation. A change in the frames or in
  // the fifth argument gives another, and a list {1, 3, 4} is not mixed up with the range 1 to 4.
  EXPECT_EQ(a->animation(), b->animation());
  EXPECT_NE(BattleEffect::animate("spark_%03d.png", 1, 4, 0.4f, 2)->animation(), a->animation());
  EXPECT_NE(BattleEffect::animate("spark_%03d.png", 1, 3, 0.4f)->animation(), a->animation());
  EXPECT_NE(BattleEffect::animate("spark_%03d.png", {1, 3, 4}, 0.4f)->animation(), a->animation());
  EXPECT_EQ(BattleEffect::animate("spark_%03d.png", {1, 3, 4}, 0.4f)->animation(),
            BattleEffect::animate("spark_%03d.png", {1, 3, 4}, 0.4f)->animation());
  const std::vector<std::string> listed = {"spark_001.png", "spark_003.png", "spark_004.png"};
  EXPECT_EQ(BattleEffect::animate("spark_%03d.png", {1, 3, 4}, 0.3f)->animation()->frameNames(), listed);
  // The time is that of the whole run: 0.4 s over 4 frames is 0.1 s each.
  EXPECT_FLOAT_EQ(a->animation()->delayPerFrame(), 0.1f);
  EXPECT_FLOAT_EQ(a->duration(), 0.4f);

  // playOnce: the frames in turn, then the sprite is gone, as a sequence with RemoveSelf would.
  field();
  eng::Sprite* effect = BattleEffect::playOnce(root, 0, 10, 20, 1.0f, "spark_%03d.png", 1, 4, 0.4f);
  // Holds the sprite after its parent drops it, so the last check does not read a destroyed
  // object.
  eng::Ptr<eng::Sprite> keep(effect);
  // Steps are 1/60 s: 7 make 0.117 s, inside the second picture; 23 make 0.383 s, inside the
  // fourth; the 24th reaches 0.4 s and removes the sprite.
  env.stepFrames(7);
  EXPECT_EQ(effect->frameName(), "spark_002.png");
  env.stepFrames(16);
  EXPECT_EQ(effect->frameName(), "spark_004.png");
  EXPECT_NE(effect->parent(), nullptr);
  env.stepFrames(1);
  EXPECT_EQ(effect->parent(), nullptr);
}

}  // namespace
}  // namespace tw
