#include <chrono>
#include <cmath>
#include <cstdio>

#include "Data/DataStage.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/GameEndPopup.h"
#include "battle_fixture.h"
#include "greedy_player.h"

namespace tw {
namespace {

class BattlePlayTest : public BattleTest {
 protected:
  struct Outcome {
    bool ended = false;
    bool won = false;
    int turns = 0;
    double seconds = 0;  // of play, from the start to the end popup
  };
  // Sets up stage, then plays it with the greedy player until its end popup opens, at most
  // `limit` seconds of play.
  Outcome play(int stage, double limit) {
    setup()->setSTAGE_NUMBER(stage);
    game->restartGame();
    layer = game->getBattleLayer();
    untilPlaying();
    GreedyPlayer player(env);
    GameEndPopup* popup = game->getHudLayer()->getGameEndPopup();
    Outcome out;
    const int frames = static_cast<int>(limit * 60);
    for (int f = 0; f < frames && !popup->isVisible(); ++f) {
      player.act(game);
      env.stepFrames(1);
      out.seconds += kFrame;
    }
    out.ended = popup->isVisible();
    out.won = popup->getSucess();
    out.turns = setup()->getCURRENT_TURN();
    return out;
  }
  void openScene() {
    root = eng::Scene::create();
    game = GameScene::sharedScene();
    root->addChild(game);
    env.runScene(root);
  }
};

TEST_F(BattlePlayTest, AStageIsPlayedFromSetUpToItsEndByTappingReadyGroups) {
  writeTables({Row{kWalker, -1}, Row{kTiny, -3}, Row{kRunner, 2}, Row{kWalker, 4}, Row{kTiny, 4}});
  srand48(21);
  openScene();
  const Outcome out = play(1, 300);
  ASSERT_TRUE(out.ended);
  EXPECT_TRUE(out.won);
  EXPECT_EQ(UserData::getInstance()->getKillMonster(kWalker), 2);
  EXPECT_EQ(UserData::getInstance()->getKillMonster(kTiny), 2);
  EXPECT_GE(setup()->getCURRENT_SCORE(), setup()->getACHIEVE1_SCORE());
}

// Every shipped stage, played in order by a player whose level follows the slowest progress of the
// table ramp (one first-star clear of every stage before): each ends within its limits. The 160
// stages are played in eight runs of 20, so that ctest runs them side by side.
class EveryShippedStage : public BattlePlayTest, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr int kStagesPerRun = 20;
  // The experience that the ramp gives after one first-star clear of each stage before `stage`:
  // each stage is set up (not played) for its first-star score.
  long long experienceBefore(int stage) {
    long long experience = 0;
    for (int s = 1; s < stage; ++s) {
      setup()->setSTAGE_NUMBER(s);
      game->restartGame();
      experience += experienceOf(s);
    }
    return experience;
  }
  // The experience of one first-star clear of `stage`, once it has been set up.
  long long experienceOf(int stage) {
    const double starSum = setup()->getACHIEVE1_SCORE() / 20.8;
    const bool collect = setup()->getStageInfo(stage)->atAs<DataStage>(0)->missionType == 7;
    return static_cast<long long>(std::sqrt(20.8 * (collect ? starSum / 2 : starSum)));
  }
};

TEST_P(EveryShippedStage, EndsWithinItsLimits) {
  env.useProjectResources();
  const int firstStage = GetParam();
  openScene();
  long long experience = experienceBefore(firstStage);
  srand48(2026 + firstStage);
  const auto start = std::chrono::steady_clock::now();
  int won = 0;
  for (int stage = firstStage; stage < firstStage + kStagesPerRun; ++stage) {
    SCOPED_TRACE(stage);
    UserData::getInstance()->setCurrentExp(static_cast<std::int32_t>(experience));
    eng::ObjectArray* rows = setup()->getStageInfo(stage);
    ASSERT_NE(rows, nullptr);
    // Copied: the set-up builds the rows again.
    const auto* row = rows->atAs<DataStage>(0);
    const struct { int missionType, timeLimit, turnLimit; } first{row->missionType, row->timeLimit, row->turnLimit};
    // A battle with no limit of its own ends at the fence line at the latest.
    double limit = 1200;
    if (first.missionType >= 8 && first.missionType <= 10) limit = first.timeLimit * 100.0 + 5;
    const Outcome out = play(stage, limit);
    ASSERT_TRUE(out.ended) << "stage " << stage << " did not end";
    if (first.missionType >= 4 && first.missionType <= 6) {
      EXPECT_LE(out.turns, first.turnLimit + 1);
    }
    won += out.won;
    experience += experienceOf(stage);
    env.clearLog();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ greedy ] stages %d to %d: won %d of %d, level %d at the end, %.1f s\n", firstStage,
              firstStage + kStagesPerRun - 1, won, kStagesPerRun, UserData::getInstance()->getlevel(), seconds);
}

INSTANTIATE_TEST_SUITE_P(BattlePlay, EveryShippedStage, ::testing::Range(1, 161, 20),
                         [](const ::testing::TestParamInfo<int>& run) { return "From" + std::to_string(run.param); });

}  // namespace
}  // namespace tw
