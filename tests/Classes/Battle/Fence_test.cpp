/*
 * Checks how a lane's fence loses and regains hit points during a battle and how the score moves
 * with them. Shots are made by the battlefield and placed over a fence; a test then calls the
 * fence directly or steps one frame, so that the battlefield finds the contact itself. Hit points,
 * the score and the repair request lie in shared data objects, which the tests write beforehand
 * and read back after the step.
 */
#include "battle_fixture.h"
#include "eng/progress_bar.h"

namespace tw {
namespace {

class FenceTest : public BattleTest {
 protected:
  void SetUp() override {
    addFrames({"game_fence_001_001.png", "game_fence_001_002.png", "game_fence_001_003.png", "game_fence_001_004.png"});
    // Turn -1 puts the monster on the field from the start, so that enemy(0) exists as the shooter
    // in shotOver().
    writeTables({Row{kTank, -1}});
    field();
    env.stepFrames(1);
  }
  // A monster shot of attack `atk` (and size) made by the battlefield over the fence of lane.
  EnemyMissileObject* shotOver(int lane, int atk, int size = 1) {
    layer->createEnemyMissile(lane, 21, 2, size, atk, enemy(0)->getDataEnemy());
    // The new shot is taken from the end of the list, which holds as long as nothing else is added
    // in between.
    auto* shot = layer->getEnemyMissiles()->atAs<EnemyMissileObject>(layer->getEnemyMissiles()->count() - 1);
    // Height 400 lies over the fence, so one stepped frame is enough for the contact; no flight
    // has to be waited for.
    shot->setPosition(BattleLayer::laneX(lane), 400);
    return shot;
  }
  float hp(int lane) const { return wall(lane)->getDataFence()->hp; }
  int score() { return setup()->getCURRENT_SCORE(); }
};

TEST_F(FenceTest, AShotTakesItsAttackOnceAndTheScoreFollows) {
  const int before = score();
  EnemyMissileObject* shot = shotOver(2, 30);
  EXPECT_TRUE(wall(2)->onHit(shot));
  // The same shot is refused the second time, so 100 - 30 leaves 70 and not 40.
  EXPECT_FALSE(wall(2)->onHit(shot));
  EXPECT_FLOAT_EQ(hp(2), 70);
  EXPECT_EQ(score(), before - 30);
  EXPECT_EQ(wall(2)->getState(), WallObject::kStateStanding);
  EXPECT_EQ(countCalls("game_se_defence_atk_001.mp3"), 1);
  EXPECT_TRUE(wall(2)->isRepairNeed());
  EXPECT_FALSE(wall(3)->isRepairNeed());
}

TEST_F(FenceTest, ADestroyedFenceLosesOnlyWhatItHadAndStopsBlocking) {
  shotOver(4, 60);
  env.stepFrames(1);
  const int before = score();
  shotOver(4, 60);  // 40 left
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(hp(4), 0);
  EXPECT_EQ(wall(4)->getState(), WallObject::kStateDestroyed);
  // The second shot carries 60 but the fence had 40, so the score falls by 40, the hit points
  // really lost.
  EXPECT_EQ(score(), before - 40);
  EXPECT_EQ(wall(4)->zOrder(), WallObject::kWreckZ);
  EXPECT_EQ(countCalls("game_se_defence_atk_002.mp3"), 1);
  EXPECT_EQ(wall(4)->getPictureIndex(), 4);
  EXPECT_EQ(wall(4)->getBody()->frameName(), "game_fence_001_004.png");
  // 0 means nothing stands in the way; a standing fence gives 2, as the repair test shows.
  EXPECT_EQ(layer->checkFrontObject(nullptr, 4, 22), 0);
  // A destroyed fence takes no more shots.
  shotOver(4, 10);
  env.stepFrames(1);
  EXPECT_EQ(score(), before - 40);
}

TEST_F(FenceTest, ASizeTwoShotHitsBothFencesAndFliesOn) {
  EnemyMissileObject* shot = shotOver(1, 10, 2);
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(hp(1), 90);
  // A shot of size 2 in lane 1 covers lanes 1 and 2, and both take the full 10; the attack is not
  // split.
  EXPECT_FLOAT_EQ(hp(2), 90);
  EXPECT_NE(shot->getState(), EnemyMissileObject::kStateFinished);
}

TEST_F(FenceTest, PicturesFollowTheHitPoints) {
  struct Case {
    float hp;
    int picture;
  };
  // The borders count: 50 still has picture 2, 49.9 has picture 3, and picture 4 waits until
  // nothing is left.
  for (const Case& c : {Case{100, 1}, Case{50, 2}, Case{49.9f, 3}, Case{0.5f, 3}, Case{0, 4}}) {
    wall(0)->getDataFence()->hp = c.hp;
    env.stepFrames(1);
    EXPECT_EQ(wall(0)->getPictureIndex(), c.picture) << c.hp;
    EXPECT_FLOAT_EQ(wall(0)->getHpBar()->percentage(), c.hp);
  }
}

TEST_F(FenceTest, PurpleMissilesHealStandingFences) {
  wall(3)->getDataFence()->hp = 50;
  const int before = score();
  layer->createMissile(3, 4, MissileObject::kKindPurple, 1, true);
  layer->getMissiles()->atAs<MissileObject>(0)->setPosition(BattleLayer::laneX(3), 400);
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(hp(3), 65);
  EXPECT_EQ(score(), before + 15);
  EXPECT_EQ(layer->getMissiles()->count(), 0u);  // its one hit spent
  // A square heals 30 %, at most to full; a full fence takes a heal of 0 with its sound.
  layer->createMissile(5, 0, MissileObject::kKindPurple, 2, true);
  MissileObject* square = layer->getMissiles()->atAs<MissileObject>(0);
  wall(5)->getDataFence()->hp = 80;
  wall(5)->onHeal(square);
  EXPECT_FLOAT_EQ(hp(5), 100);
  wall(5)->onHeal(square);
  EXPECT_FLOAT_EQ(hp(5), 100);
  // One sound from the flying missile and two from the direct heals of lane 5.
  EXPECT_EQ(countCalls("game_se_puzzle_light_001.mp3"), 3);
  // A heal does not raise a destroyed fence; that takes a repair.
  wall(6)->getDataFence()->hp = 0;
  wall(6)->onHeal(square);
  EXPECT_FLOAT_EQ(hp(6), 0);
}

TEST_F(FenceTest, RepairRestoresTheFenceOfItsLaneOnly) {
  wall(2)->getDataFence()->hp = 40;
  const int before = score();
  setup()->setITEM_REPAIR_X(2);
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(hp(2), 100);
  EXPECT_EQ(score(), before + 60);
  // The lane number is a request for one repair: the battlefield takes it in the next frame and
  // puts -1 back.
  EXPECT_EQ(setup()->getITEM_REPAIR_X(), -1);
  EXPECT_EQ(wall(2)->getPictureIndex(), 1);
  // A destroyed fence stands again and blocks its lane.
  shotOver(6, 100);
  env.stepFrames(1);
  ASSERT_EQ(wall(6)->getState(), WallObject::kStateDestroyed);
  setup()->setITEM_REPAIR_X(6);
  env.stepFrames(1);
  EXPECT_EQ(wall(6)->getState(), WallObject::kStateStanding);
  EXPECT_EQ(wall(6)->zOrder(), 0);
  EXPECT_EQ(layer->checkFrontObject(nullptr, 6, 22), 2);
}

TEST_F(FenceTest, ScoreAlwaysHoldsTheFencesHitPoints) {
  setup()->setCURRENT_SCORE(0);
  wall(0)->getDataFence()->hp = 100;
  shotOver(0, 33);
  shotOver(1, 100);
  env.stepFrames(1);
  setup()->setITEM_REPAIR_X(1);
  env.stepFrames(1);
  // 0 - 33 - 100 for the two shots, then + 100 for the repair of lane 1. The score may go below
  // zero.
  EXPECT_EQ(score(), -33);
}

}  // namespace
}  // namespace tw
