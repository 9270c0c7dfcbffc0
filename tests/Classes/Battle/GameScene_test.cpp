/*
 * Drives the battle scene through its set-up, the wait before play, the turn clock, the pause and
 * the end. The shared scene hangs under a root scene that the environment runs; a test picks the
 * game mode in the user data before restartGame(), then steps simulated time. Turn and combo
 * counts are read back from the shared setup object.
 */
#include "Battle/GameScene.h"

#include <gtest/gtest.h>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Puzzle/PuzzleLayer.h"
#include "eng/director.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace tw {
namespace {

class GameSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(1);
    root = eng::Scene::create();
    game = GameScene::sharedScene();
    root->addChild(game);
    env.runScene(root);
  }
  int turn() const { return DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN(); }
  eng::Scene* root = nullptr;
  GameScene* game = nullptr;
};

TEST_F(GameSceneTest, SharedSceneIsOneUntilItIsGone) {
  EXPECT_EQ(GameScene::sharedScene(), game);
  EXPECT_EQ(game->tag(), GameScene::kSceneTag);
  EXPECT_FALSE(game->isPlaying());
  const std::uint64_t first = game->objectId();
  // Replacing the root releases the battle scene with it. The two frames let the switch and the
  // release happen before the shared scene is asked for again.
  eng::Director::instance().replaceScene(eng::Scene::create());
  env.stepFrames(2);
  GameScene* next = GameScene::sharedScene();
  ASSERT_NE(next, nullptr);
  // Object ids are compared, not addresses, since a new scene may be allocated where the old one
  // was.
  EXPECT_NE(next->objectId(), first);
  root = eng::Scene::create();
  root->addChild(next);  // keeps it from the release pool's end-of-frame drain
}

TEST_F(GameSceneTest, SetUpBuildsTheBoardAndPlayBeginsAfterTheTexts) {
  UserData::getInstance()->setgamemode(1);
  game->restartGame();
  PuzzleLayer* board = game->getPuzzleLayer();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->parent(), game);
  EXPECT_EQ(board->zOrder(), 10);
  EXPECT_EQ(board->contentSize(), eng::Size(640, 395));
  EXPECT_EQ(board->getParentScene(), game);
  EXPECT_EQ(turn(), 0);
  env.stepSeconds(2.8);
  EXPECT_FALSE(game->isPlaying());
  env.stepSeconds(0.2);
  EXPECT_TRUE(game->isPlaying());
}

TEST_F(GameSceneTest, TimeModeClockRunsOneTurnPerIntervalUnlessStoppedOrPaused) {
  UserData::getInstance()->setgamemode(0);
  game->restartGame();
  game->startGame();
  // One turn passes in 1.45 s but none in 1.3 s (below), so the interval lies between the two.
  env.stepSeconds(1.45);
  EXPECT_EQ(turn(), 1);
  game->setStopTurn(true);
  env.stepSeconds(3);
  EXPECT_EQ(turn(), 1);
  game->setStopTurn(false);
  game->setPause(true);
  EXPECT_FALSE(game->getPuzzleLayer()->isShown());
  env.stepSeconds(3);
  EXPECT_EQ(turn(), 1);
  game->setPause(false);
  EXPECT_TRUE(game->getPuzzleLayer()->isShown());
  // A frame of 2 s passes one turn only: the timer restarts at 0.
  env.stepFrames(1, 2.0f);
  EXPECT_EQ(turn(), 2);
  // If the rest of the 2 s frame were carried over, at least 0.55 s, these 1.3 s would complete a
  // third turn.
  env.stepSeconds(1.3);
  EXPECT_EQ(turn(), 2);
}

TEST_F(GameSceneTest, TurnModeClockNeverRuns) {
  UserData::getInstance()->setgamemode(1);
  game->restartGame();
  game->startGame();
  env.stepSeconds(10);
  EXPECT_EQ(turn(), 0);
}

TEST_F(GameSceneTest, BoardCombosAndTheEndOfTheBattle) {
  game->restartGame();
  game->startGame();
  PuzzleLayer* board = game->getPuzzleLayer();
  // With every piece of one kind, a single tap is sure to find a row to fire.
  board->setChangeKindAll(2);
  env.tap(eng::Vec2(58 + 37.5f, 10 + 37.5f));  // fires row 0
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO(), 1);
  game->onGameEnd(true);
  EXPECT_TRUE(game->isGameEnded());
  env.stepSeconds(3);
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO(), 1);
}

}  // namespace
}  // namespace tw
