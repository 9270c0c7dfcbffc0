// The stage end popup inside a real battle: a clear paid once, then the start panel of the same
// stage restarting the battle in place behind the heart animation.
#include <gtest/gtest.h>

#include "Classes/Battle/hud_fixture.h"
#include "Popup/GameEndPopup.h"
#include "Popup/StageStartPanel.h"
#include "UI/SpriteToggle.h"
#include "eng/sprite.h"
#include "eng/testkit/node_search.h"

namespace {

class StageRestartTest : public tw::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    env.useProjectResources();
    eng::testkit::addArtFrames("frames-popup.txt");
  }
  // The battle ends and its HUD opens the end popup.
  GameEndPopup* ended(bool won) {
    game->onGameEnd(won);
    GameEndPopup* popup = hud()->getGameEndPopup();
    for (int i = 0; i < 600 && !popup->isShown(); ++i) env.stepFrames(1);
    env.stepSeconds(0.4);
    return popup;
  }
};

TEST_F(StageRestartTest, RetryStartsTheSameStageAgainInPlaceWithTheFoodChosen) {
  battle(1);
  UserData* user = UserData::getInstance();
  user->setitem5(2);
  user->setheart(3);
  setup()->setCURRENT_SCORE(10000);
  GameEndPopup* popup = ended(true);
  ASSERT_TRUE(popup->getSucess());
  EXPECT_EQ(user->getheart(), 4);  // one heart back for the clear
  const int coins = user->getcoin();

  tapNode(eng::testkit::findSpriteByFrameName(popup->getSucessView(), "ui_button_battle_005.png"));
  ASSERT_TRUE(popup->getStagePanel()->isVisible());
  tapNode(popup->getStagePanel()->getFoodToggle());
  tapNode(eng::testkit::findSpriteByFrameName(popup->getStagePanel(), "ui_button_battle_001.png"));
  EXPECT_TRUE(popup->isStarting());
  GameHudLayer* before = hud();
  env.stepSeconds(1.5);
  // A new battle of stage 1 in the same scene, with the food in it.
  EXPECT_NE(hud(), before);
  EXPECT_EQ(setup()->getSTAGE_NUMBER(), 1);
  EXPECT_TRUE(setup()->getIS_SET_ITEM_FOOD());
  EXPECT_EQ(user->getitem5(), 1);
  EXPECT_EQ(user->getheart(), 3);
  EXPECT_EQ(user->getcoin(), coins);  // the clear was paid once
  EXPECT_EQ(eng::Director::instance().runningScene(), root);
  untilPlaying();
  EXPECT_TRUE(game->isPlaying());
  EXPECT_FALSE(hud()->getGameEndPopup()->isShown());
}

}  // namespace
