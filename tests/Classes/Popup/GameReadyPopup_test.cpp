/*
 * Drives the stage start popup with real taps and stepped time, and checks what each path leaves
 * in the user's data, the setup and the running scene. Each test opens one popup through ready()
 * and refreshes it by calling setStageNumber again. A start tap with a heart begins an animation,
 * and the costs, the stored stage number and the loading scene follow only at its end. The refused
 * and closed paths must leave hearts and stage number as they were.
 */
#include "Popup/GameReadyPopup.h"

#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerHeart.h"
#include "Popup/HeartPopup.h"
#include "Popup/StageStartPanel.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/RecordView.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

class GameReadyPopupTest : public tw::PopupTest {
 protected:
  // The stage is set before opening, so the panel is already filled when it shows.
  GameReadyPopup* ready(int stage) {
    GameReadyPopup* popup = GameReadyPopup::create();
    popup->setStageNumber(stage);
    return open(popup);
  }
  void tapStart(GameReadyPopup* popup) {
    tapNode(eng::testkit::findSpriteByFrameName(popup->getStagePanel(), "ui_button_battle_001.png"));
  }
  void tapFood(GameReadyPopup* popup) { tapNode(popup->getStagePanel()->getFoodToggle()); }
};

TEST_F(GameReadyPopupTest, TheThreeStarScoreIsTheSinglePrecisionFigureWithThousandsCommas) {
  const struct {
    int stage;
    std::int32_t score;
    const char* shown;
  } cases[] = {
      {1, 883, "883"},       // one class-1 monster of 25 HP: 883, not the 884 of double precision
      {2, 29702, "29,702"},  // one class-4 monster of 1200 HP counts as 840
      {4, 0, "0"},           // a stage without rows
  };
  GameReadyPopup* popup = ready(1);
  // One popup serves all rows, so each refresh must replace the texts of the row before: the last
  // row has to turn "29,702" back into "0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(StageStartPanel::threeStarScore(c.stage), c.score);
    popup->setStageNumber(c.stage);
    EXPECT_EQ(popup->getStagePanel()->getScoreLabel()->text(), c.shown);
    EXPECT_EQ(text(popup->getStagePanel()->getStageLabel()), std::to_string(c.stage));
  }
}

TEST_F(GameReadyPopupTest, TheStarsShowTheStoredGradeOfTheCurrentModeAndTheRecordBoxTheBestScore) {
  GameReadyPopup* popup = ready(1);
  for (int grade : {0, 1, 2, 3}) {
    SCOPED_TRACE(grade);
    // Grades are stored from index 0, so stage 10 reads index 9. Grade 0 is not written: the first
    // pass checks a stage that has no stored grade.
    if (grade > 0) user()->setStageGrade(9, grade);
    popup->setStageNumber(10);
    // Star i shows when i is below the grade: grade 2 shows stars 0 and 1 and hides star 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->getStagePanel()->getStar(i)->isVisible(), i < grade) << i;
  }
  EXPECT_EQ(popup->getRecordView()->getBestScoreLabel()->text(), "No record yet");
  EXPECT_TRUE(popup->getRecordView()->isShown());
  // The record box sits 65 points above its own place, below the panel.
  EXPECT_FLOAT_EQ(popup->getRecordView()->positionY(), 65);
  // Grade 3 is still stored from the loop, so a hidden first star proves that the grade is looked
  // up per game mode.
  user()->setgamemode(1);
  popup->setStageNumber(10);
  EXPECT_FALSE(popup->getStagePanel()->getStar(0)->isVisible());
}

TEST_F(GameReadyPopupTest, TheFoodToggleWithNoFoodClicksStaysOffAndShowsTheMessage) {
  GameReadyPopup* popup = ready(3);
  const int before = clicks();
  tapFood(popup);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(popup->getStagePanel()->getFoodToggle()->getIsToggled());
  EXPECT_TRUE(popup->getMessageDialog()->isShown());
  EXPECT_EQ(popup->getMessageDialog()->getMessageLabel()->text(), "No food item");
  EXPECT_EQ(user()->getitem5(), 0);
  // With a food item the tap leaves the toggle on; nothing is spent yet.
  popup->getMessageDialog()->setShow(false, false);
  user()->setitem5(2);
  tapFood(popup);
  EXPECT_TRUE(popup->getStagePanel()->getFoodToggle()->getIsToggled());
  EXPECT_EQ(user()->getitem5(), 2);
  // Each refresh turns it off again.
  popup->setStageNumber(3);
  EXPECT_FALSE(popup->getStagePanel()->getFoodToggle()->getIsToggled());
}

TEST_F(GameReadyPopupTest, StartSpendsAHeartAndTheFoodBehindTheHeartAnimationWhoseTapsAreIgnored) {
  user()->setitem5(1);
  user()->setheart(1);
  GameReadyPopup* popup = ready(7);
  // The food must be chosen before the start tap, as the toggle is locked from then on.
  tapFood(popup);
  const int before = clicks();
  tapStart(popup);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(eng::testkit::audioCalls("game_se_heart_001.mp3"), 1);
  EXPECT_TRUE(popup->isStarting());
  // During the 1.4 s: start, close and the toggle take no tap.
  env.stepSeconds(0.5);
  tapStart(popup);
  tapNode(popup->getCloseButton());
  tapFood(popup);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_TRUE(popup->getStagePanel()->getFoodToggle()->getIsToggled());
  EXPECT_TRUE(popup->isShown());
  EXPECT_EQ(user()->getheart(), 1);
  // 0.5 + 0.85 = 1.35 s, just short of the end; the next 0.1 s passes it at 1.45 s.
  env.stepSeconds(0.85);
  EXPECT_EQ(user()->getheart(), 1);  // the heart is spent when the animation ends
  env.stepSeconds(0.1);
  EXPECT_EQ(user()->getheart(), 0);
  EXPECT_EQ(user()->getitem5(), 0);
  EXPECT_TRUE(setup()->getIS_SET_ITEM_FOOD());
  EXPECT_EQ(setup()->getSTAGE_NUMBER(), 7);
  // The two spaces belong to the logged text. One line for each count shows that the heart was
  // taken once.
  EXPECT_EQ(env.logCount("heart ::  1"), 1);
  EXPECT_EQ(env.logCount("heart ::  0"), 1);
  EXPECT_EQ(eng::testkit::audioCalls("game_se_heart_001.mp3"), 1);
  // The scene change takes effect on a following frame, so the loading scene is looked up after
  // one more.
  env.stepFrames(1);
  LoadingScene* loading = loadingScene();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getTarget(), 400);
  EXPECT_EQ(loading->getOption(), 1);
  EXPECT_EQ(gameRequests(""), 0);  // nothing on this road talks to the game server
}

TEST_F(GameReadyPopupTest, NoHeartHandsOverToTheHeartPopupWithOneClickAndSpendsNothing) {
  user()->setheart(0);
  // 12 differs from the popup's stage 7, so finding 12 afterwards proves that a refused start does
  // not store its stage.
  setup()->setSTAGE_NUMBER(12);
  GameReadyPopup* popup = ready(7);
  const int before = clicks();
  tapStart(popup);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(popup->isShown());
  EXPECT_FALSE(popup->getRecordView()->isShown());
  HeartPopup* hearts = MapUiLayer::sharedMapUiLayer()->getHeartPopup();
  ASSERT_NE(hearts, nullptr);
  EXPECT_TRUE(hearts->isShown());
  EXPECT_EQ(setup()->getSTAGE_NUMBER(), 12);
  EXPECT_EQ(eng::testkit::audioCalls("game_se_heart_001.mp3"), 0);
}

TEST_F(GameReadyPopupTest, HeartsGoneByTheAnimationsEndCloseThePanelAndTheMapStays) {
  user()->setheart(1);
  GameReadyPopup* popup = ready(7);
  tapStart(popup);
  // The start tap passed its check with one heart, which is now taken in mid-animation. The count
  // therefore has to be checked again at the end, or it would fall below zero.
  ManagerHeart::sharedManagerHeart()->subHeart();
  env.stepSeconds(1.5);
  EXPECT_FALSE(popup->isShown());
  EXPECT_FALSE(popup->isStarting());
  EXPECT_EQ(user()->getheart(), 0);
  EXPECT_EQ(loadingScene(), nullptr);
  // Its controls answer again when it is next opened.
  user()->setheart(2);
  popup->setStageNumber(7);
  popup->setShow(true);
  // Time for the opening to finish before the tap.
  env.stepSeconds(0.4);
  tapStart(popup);
  EXPECT_TRUE(popup->isStarting());
}

TEST_F(GameReadyPopupTest, CloseHidesTheRecordBoxAndThePopupAndChangesNothing) {
  user()->setheart(3);
  // Again a value unlike the popup's stage 9, to show that closing stores nothing.
  setup()->setSTAGE_NUMBER(5);
  GameReadyPopup* popup = ready(9);
  const int before = clicks();
  tapNode(popup->getCloseButton());
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(popup->isShown());
  EXPECT_FALSE(popup->getRecordView()->isShown());
  // isShown turns false at once, while the node stays visible until its closing animation is over.
  env.stepSeconds(0.3);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(user()->getheart(), 3);
  EXPECT_EQ(setup()->getSTAGE_NUMBER(), 5);
  // A close from the code makes no click.
  popup->setShow(true);
  popup->onClose(nullptr);
  EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
