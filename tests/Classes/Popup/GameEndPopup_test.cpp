/*
 * Plays the end of a battle without the battle: the fixture sets the star scores, hands a stage, a
 * score and a result to a new popup and shows it. The showing pays a win and stores its records,
 * so the tests read the user data before and after it and compare the difference with the labels.
 * They then tap the buttons and check where each leads, either to the start panel inside the popup
 * or to a loading scene, which is there one frame later. Stages count from 1 in the popup and from
 * 0 in the user data.
 */
#include "Popup/GameEndPopup.h"

#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerHeart.h"
#include "Popup/LevelUpPopup.h"
#include "Popup/StageStartPanel.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/RecordView.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

class GameEndPopupTest : public tw::PopupTest {
 protected:
  // Also called by hand after a restart within a test, so it must be able to run more than once.
  void SetUp() override {
    PopupTest::SetUp();
    // The battle's star scores of the stage in play.
    setup()->setACHIEVE1_SCORE(1000);
    setup()->setACHIEVE2_SCORE(5000);
    setup()->setACHIEVE3_SCORE(20000);
  }
  // The HUD's calls at the end of a battle.
  GameEndPopup* end(int stage, long score, bool cleared) {
    GameEndPopup* popup = GameEndPopup::create();
    root->addChild(popup, 1);
    popup->setStageNumber(stage);
    popup->setGameScore(score);
    popup->setSucess(cleared);
    popup->setShow(true);
    env.stepSeconds(0.4);
    return popup;
  }
  static int starsShown(GameEndPopup* popup) {
    int n = 0;
    // isVisible counts as 0 or 1, so the sum is the number of stars shown.
    for (int i = 0; i < 3; ++i) n += popup->getSucessStar(i)->isVisible();
    return n;
  }
  void tapRetry(GameEndPopup* popup, eng::Layer* view) {
    // The search stays inside the given view, so the button found is that view's own and not one
    // of the same picture elsewhere in the popup.
    tapNode(eng::testkit::findSpriteByFrameName(view, "ui_button_battle_005.png"));
    (void)popup;
  }
};

TEST_F(GameEndPopupTest, AClearShowsAndPaysTheScoresCoinsExperienceAndGrade) {
  // The experience matches the square root of the score cut to a whole number: 5000 gives 70 and
  // 100000 gives 316. The grade changes at the star score itself: 19999 earns two stars and 20000
  // three.
  const struct {
    long score;
    bool food;
    const char* scoreText;
    const char* coins;
    const char* exp;
    int grade;
  } cases[] = {
      {100000, false, "100,000", "100", "316", 3},
      {100000, true, "100,000", "100", "474", 3},  // food: (int)(float)(316 * 1.5)
      {0, false, "0", "0", "0", 1},
      {999, false, "999", "15", "31", 1},  // below the first star score: still one star
      {5000, false, "5,000", "30", "70", 2},
      {19999, false, "19,999", "52", "141", 2},
      {20000, false, "20,000", "52", "141", 3},  // exactly the three-star score
  };
  int stage = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // Every case gets a stage of its own, from 21 on. On a shared stage the earlier score would be
    // the record, and the box could no longer say that there is none.
    ++stage;
    setup()->setIS_SET_ITEM_FOOD(c.food);
    const int coins = user()->getcoin();
    const int exp = user()->getCurrentExp();
    const int hearts = user()->getheart();
    GameEndPopup* popup = end(stage, c.score, true);
    EXPECT_TRUE(popup->getSucessView()->isVisible());
    EXPECT_FALSE(popup->getFailView()->isVisible());
    EXPECT_FALSE(popup->getStagePanel()->isVisible());
    EXPECT_EQ(popup->getScoreLabel()->text(), c.scoreText);
    EXPECT_EQ(popup->getCoinLabel()->text(), c.coins);
    EXPECT_EQ(popup->getExpLabel()->text(), c.exp);
    EXPECT_EQ(popup->getExpLabel()->textColor(),
              c.food ? eng::Color4B(255, 245, 0, 255) : eng::Color4B(255, 255, 255, 255));
    EXPECT_EQ(popup->getSucessCaption()->frameName(), c.food ? "ui_stage_text_005.png" : "ui_stage_text_002.png");
    EXPECT_EQ(starsShown(popup), c.grade);
    // Coins and experience add up over the cases, so they are compared with the totals read before
    // the popup opened.
    EXPECT_EQ(user()->getcoin(), coins + std::stoi(c.coins));
    EXPECT_EQ(user()->getCurrentExp(), exp + std::stoi(c.exp));
    EXPECT_TRUE(user()->getStageClear(stage - 1));
    EXPECT_EQ(user()->getStageScore(stage - 1), c.score);
    EXPECT_EQ(user()->getStageGrade(stage - 1), c.grade);
    EXPECT_EQ(user()->getLastStage(), stage - 1);
    EXPECT_EQ(user()->getheart(), hearts + 1);
    // The record box shows the best score stored before this battle beside this one's.
    EXPECT_EQ(popup->getRecordView()->getBestScoreLabel()->text(), "No record yet");
    EXPECT_EQ(popup->getRecordView()->getGameScoreLabel()->text(), c.scoreText);
    popup->removeFromParent();
  }
}

TEST_F(GameEndPopupTest, AWeakerReplayKeepsTheRecordsAndStillPaysAndASecondShowingPaysNothing) {
  end(5, 100000, true);
  const int coins = user()->getcoin();
  const int exp = user()->getCurrentExp();
  const int hearts = user()->getheart();
  // 2500 points alone would be worth one star, 22 coins and 50 experience. The payment follows
  // this score, while the stored score and grade keep the better values of the first battle.
  GameEndPopup* replay = end(5, 2500, true);
  EXPECT_EQ(user()->getStageScore(4), 100000);
  EXPECT_EQ(user()->getStageGrade(4), 3);
  EXPECT_EQ(replay->getRecordView()->getBestScoreLabel()->text(), "100,000");
  EXPECT_EQ(user()->getcoin(), coins + 22);
  EXPECT_EQ(user()->getCurrentExp(), exp + 50);
  EXPECT_EQ(user()->getheart(), hearts + 1);
  // The HUD shows a hidden popup again for the same result: it shows, and pays nothing.
  replay->setShow(false);
  env.stepSeconds(0.3);
  replay->setShow(true);
  EXPECT_TRUE(replay->getSucessView()->isVisible());
  EXPECT_EQ(user()->getcoin(), coins + 22);
  EXPECT_EQ(user()->getheart(), hearts + 1);
  // The popup counts its showings; the second one changes no total.
  EXPECT_EQ(replay->getShowCount(), 2);
}

TEST_F(GameEndPopupTest, TheLevelUpOpensOnlyWhenTheGatheredExperienceGoesPastTheLevelsNeed) {
  // Level 1 needs 407; a score of 10000 brings 100 experience.
  for (int gathered : {307, 308}) {
    SCOPED_TRACE(gathered);
    env.restart();
    // The fixture is set up again for a fresh user. The two ASSERTs below make sure that it stands
    // at level 1, since the sums hold for that level alone.
    SetUp();
    user()->setCurrentExp(gathered);
    ASSERT_EQ(user()->getRemainExp(), gathered);
    ASSERT_EQ(user()->getNextExp(), 407);
    GameEndPopup* popup = end(3, 10000, true);
    const bool levelled = gathered == 308;
    EXPECT_EQ(popup->getLevelUpPopup()->isShown(), levelled);
    EXPECT_EQ(user()->getlevel(), levelled ? 2 : 1);
    if (levelled) {
      EXPECT_EQ(text(popup->getLevelUpPopup()->getLevelLabel()), "2");
      EXPECT_EQ(text(popup->getLevelUpPopup()->getAttackLabel()), "3");
    }
  }
  // Several levels at once: one popup with the last level.
  env.restart();
  SetUp();
  // 406 + 1414 is 1820, enough for more than one level. The label is compared with the user's
  // final level, so a popup that stopped at the first new level would fail.
  user()->setCurrentExp(406);
  GameEndPopup* popup = end(3, 2000000, true);  // 1414 experience
  EXPECT_GE(user()->getlevel(), 3);
  EXPECT_EQ(text(popup->getLevelUpPopup()->getLevelLabel()), std::to_string(user()->getlevel()));
}

TEST_F(GameEndPopupTest, ALossShowsTheFailViewAndStoresNothing) {
  const int coins = user()->getcoin();
  const int hearts = user()->getheart();
  GameEndPopup* popup = end(8, 4000, false);
  EXPECT_TRUE(popup->getFailView()->isVisible());
  EXPECT_FALSE(popup->getSucessView()->isVisible());
  EXPECT_FALSE(popup->getStagePanel()->isVisible());
  // The stage number is searched for within the fail view, so the same number in another view
  // can't satisfy the check.
  EXPECT_NE(eng::testkit::findLabelByText(popup->getFailView(), "8"), nullptr);
  EXPECT_EQ(user()->getcoin(), coins);
  EXPECT_EQ(user()->getheart(), hearts);
  EXPECT_FALSE(user()->getStageClear(7));
}

TEST_F(GameEndPopupTest, RetryShowsTheStartPanelAndWithNoHeartStartLeavesForTheHeartPopup) {
  GameEndPopup* popup = end(8, 4000, false);
  // Emptied after the loss and before the start, so the start button finds no heart to spend.
  user()->setheart(0);
  tapRetry(popup, popup->getFailView());
  EXPECT_TRUE(popup->getStagePanel()->isVisible());
  EXPECT_FALSE(popup->getFailView()->isVisible());
  EXPECT_EQ(popup->getStagePanel()->getScoreLabel()->text(), "353");  // one class-1 monster of 10 HP
  tapNode(eng::testkit::findSpriteByFrameName(popup->getStagePanel(), "ui_button_battle_001.png"));
  EXPECT_FALSE(popup->isShown());
  EXPECT_FALSE(popup->getRecordView()->isShown());
  EXPECT_EQ(user()->getheart(), 0);
  // Neither a heart nor the heart sound is used up, as the start is refused before the payment.
  EXPECT_EQ(eng::testkit::audioCalls("game_se_heart_001.mp3"), 0);
  env.stepFrames(1);
  ASSERT_NE(loadingScene(), nullptr);
  EXPECT_EQ(loadingScene()->getTarget(), 300);
  EXPECT_EQ(loadingScene()->getOption(), 8);
}

TEST_F(GameEndPopupTest, NextStageGoesThroughTheMapWhenNotClearedAndShowsItsPanelInPlaceWhenCleared) {
  // Stage 6 cleared with two stars before: its panel shows in place.
  user()->setStageClear(5, true);
  user()->setStageGrade(5, 2);
  GameEndPopup* popup = end(5, 100000, true);
  tapNode(popup->getNextButton());
  EXPECT_EQ(popup->getStageNumber(), 6);
  EXPECT_TRUE(popup->getStagePanel()->isVisible());
  EXPECT_FALSE(popup->getSucessView()->isVisible());
  EXPECT_EQ(text(popup->getStagePanel()->getStageLabel()), "6");
  EXPECT_TRUE(popup->getStagePanel()->getStar(1)->isVisible());
  EXPECT_FALSE(popup->getStagePanel()->getStar(2)->isVisible());
  EXPECT_EQ(popup->getRecordView()->getStage(), 6);
  EXPECT_EQ(loadingScene(), nullptr);

  // Stage 11 never cleared: the map opens its ready popup.
  popup->removeFromParent();
  // Stage 11 has no stored clear, so the popup hides and the map takes over. Its option 5 opens
  // the ready popup, and the value carries the stage counted from 1.
  GameEndPopup* next = end(10, 100, true);
  tapNode(next->getNextButton());
  EXPECT_FALSE(next->isShown());
  env.stepFrames(1);
  ASSERT_NE(loadingScene(), nullptr);
  EXPECT_EQ(loadingScene()->getOption(), 5);
  EXPECT_EQ(loadingScene()->getValue(), 11);
}

TEST_F(GameEndPopupTest, TheLastStagesNextButtonIsDisabledAndDoesNothing) {
  GameEndPopup* popup = end(160, 100000, true);
  EXPECT_FALSE(popup->getNextButton()->isEnabled());
  const int before = clicks();
  tapNode(popup->getNextButton());
  // The click count stays the same, so the tap was not taken at all, rather than taken and then
  // ignored.
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(popup->getStageNumber(), 160);
  EXPECT_TRUE(popup->getSucessView()->isVisible());
}

TEST_F(GameEndPopupTest, CloseReturnsToTheMapWithNoReadyPopup) {
  GameEndPopup* popup = end(5, 100, false);
  tapNode(eng::testkit::findSpriteByFrameName(popup, "ui_button_close_001.png"));
  EXPECT_FALSE(popup->isShown());
  env.stepFrames(1);
  ASSERT_NE(loadingScene(), nullptr);
  EXPECT_EQ(loadingScene()->getTarget(), 300);
  // Option 4 opens the map alone, where 5 would add a ready popup and 8 the heart popup.
  EXPECT_EQ(loadingScene()->getOption(), 4);
}

}  // namespace
