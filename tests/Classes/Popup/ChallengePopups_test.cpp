// The infinity mode's start panel and result panel.
#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerGameServer.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/ChallengeReadyPopup.h"
#include "Popup/HeartPopup.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "eng/widgets/table_view.h"

namespace {

class ChallengePopupsTest : public tw::PopupTest {
 protected:
  // Buttons are found by the frame name of their picture, so changing the picture of a button
  // breaks the tests that tap it.
  void tapButton(eng::Node* popup, const char* frame) { tapNode(eng::testkit::findSpriteByFrameName(popup, frame)); }
};

TEST_F(ChallengePopupsTest, TheReadyPanelShowsTheBestScoreReadWhenItIsBuiltOrTheNoRecordText) {
  ChallengeReadyPopup* none = open(ChallengeReadyPopup::create());
  ASSERT_NE(none->getMessageLabel(), nullptr);
  EXPECT_EQ(none->getMessageLabel()->text(), "No record yet");
  EXPECT_EQ(none->getBestLabel(), nullptr);
  EXPECT_EQ(none->getTable()->cellCount(), 0u);
  // With a best score the number label replaces the message, so just one of the two exists. The
  // score is set before each panel is created because the panel reads it while being built.
  for (const auto& [best, shown] : {std::pair{100, "100"}, std::pair{1234567, "1,234,567"}}) {
    user()->setinfinityScore(best);
    ChallengeReadyPopup* popup = open(ChallengeReadyPopup::create());
    ASSERT_NE(popup->getBestLabel(), nullptr);
    EXPECT_EQ(popup->getBestLabel()->text(), shown);
    EXPECT_EQ(popup->getMessageLabel(), nullptr);
    EXPECT_EQ(popup->getOwnRank(), -1);
  }
}

TEST_F(ChallengePopupsTest, StartWithNoHeartClicksTwiceAndOpensTheHeartPopup) {
  user()->setheart(0);
  ChallengeReadyPopup* popup = open(ChallengeReadyPopup::create());
  const int before = clicks();
  tapButton(popup, "ui_button_battle_001.png");
  // One click belongs to the button and one to the panel closing itself before the heart popup
  // opens.
  EXPECT_EQ(clicks(), before + 2);
  EXPECT_FALSE(popup->isShown());
  EXPECT_TRUE(MapUiLayer::sharedMapUiLayer()->getHeartPopup()->isShown());
  EXPECT_EQ(gameRequests(""), 0);
}

TEST_F(ChallengePopupsTest, StartWithAHeartSendsTheStartRequestSpendsOneHeartAndLeavesForTheInfinityBattle) {
  user()->setheart(2);
  eng::Ptr<eng::Text> id(eng::Text::create("player-7"));
  user()->setUserID(id.get());
  ChallengeReadyPopup* popup = open(ChallengeReadyPopup::create());
  const int before = clicks();
  tapButton(popup, "ui_button_battle_001.png");
  // The heart sound comes with the tap, but the heart itself is spent later: there are still 2
  // after 0.6 seconds and 1 after 1.5.
  EXPECT_EQ(eng::testkit::audioCalls("game_se_heart_001.mp3"), 1);
  env.stepSeconds(0.6);
  tapButton(popup, "ui_button_close_001.png");  // ignored while the heart goes
  EXPECT_TRUE(popup->isShown());
  EXPECT_EQ(user()->getheart(), 2);
  env.stepSeconds(0.9);
  EXPECT_EQ(user()->getheart(), 1);
  // The tap on the close button added no click, which also shows that it was ignored.
  EXPECT_EQ(clicks(), before + 2);  // the start and the closing
  // Sent once (the closed port's failures may have it sent again by the client).
  const auto bodies = eng::testkit::httpBodies("/requestChallengeStart");
  ASSERT_GE(bodies.size(), 1u);
  // Each body is checked, so a resend must carry the user ID as well.
  for (const std::string& body : bodies) EXPECT_NE(body.find("player-7"), std::string::npos) << body;
  env.stepFrames(1);
  ASSERT_NE(loadingScene(), nullptr);
  EXPECT_EQ(loadingScene()->getTarget(), 400);
  EXPECT_EQ(loadingScene()->getOption(), 2);
}

TEST_F(ChallengePopupsTest, TheEndPanelShowsTheScoreAndThePreviousBestAndStoresANewRecord) {
  // Each row gives the old best, the new score, the texts and mark expected on the panel, and the
  // best stored afterwards. Only a score strictly above the old best is a record: 1001 against
  // 1000 stores 1001 but still shows 1,000 as the previous best. A score of 0 with no best is not
  // a record either.
  const struct {
    int best;
    long score;
    const char* scoreShown;
    const char* bestShown;  // null: the no-record text
    const char* mark;
    int stored;
  } cases[] = {
      {0, 500, "500", nullptr, "ui_rank_box_008.png", 500},
      {1000, 1000, "1,000", "1,000", "ui_rank_box_004.png", 1000},  // a tie is no record
      {1000, 1001, "1,001", "1,000", "ui_rank_box_008.png", 1001},
      {0, 0, "0", nullptr, "ui_rank_box_004.png", 0},
      {5, 1234567, "1,234,567", "5", "ui_rank_box_008.png", 1234567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    user()->setinfinityScore(c.best);
    ChallengeEndPopup* popup = ChallengeEndPopup::create();
    // The score is handed over before the panel opens, and the old best is already in user data by
    // then, since the result depends on both.
    popup->setGameScore(c.score);
    open(popup, 1);
    EXPECT_EQ(text(popup->getScoreLabel()), c.scoreShown);
    if (c.bestShown) {
      EXPECT_NE(eng::testkit::findLabelByText(popup->getContentLayer(), c.bestShown), nullptr);
    } else {
      eng::Node* message = eng::testkit::findLabelByText(popup->getContentLayer(), "No record yet");
      ASSERT_NE(message, nullptr);
      EXPECT_FLOAT_EQ(message->positionX(), 320);
      EXPECT_FLOAT_EQ(message->positionY(), 330);
    }
    EXPECT_NE(eng::testkit::findSpriteByFrameName(popup->getRecordLayer(), c.mark), nullptr);
    EXPECT_TRUE(popup->getRecordLayer()->isVisible());
    EXPECT_FALSE(popup->getMessageButton()->isVisible());
    // No button has been tapped yet, so showing the panel is enough to store a record.
    EXPECT_EQ(user()->getinfinityScore(), c.stored);
    // Removed so that the next case does not leave two result panels in the scene.
    popup->removeFromParent();
  }
}

TEST_F(ChallengePopupsTest, TheEndPanelsButtonGoesStraightToTheMap) {
  ChallengeEndPopup* popup = ChallengeEndPopup::create();
  popup->setGameScore(10);
  open(popup, 1);
  const int before = clicks();
  tapNode(popup->getCloseButton());
  // Unlike the start panel, this one hides without a closing click of its own, so the count rises
  // by one.
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(popup->isShown());
  // The loading scene is looked up only after another frame has run, as in the start test.
  env.stepFrames(1);
  ASSERT_NE(loadingScene(), nullptr);
  EXPECT_EQ(loadingScene()->getTarget(), 300);
  EXPECT_EQ(loadingScene()->getOption(), 0);
}

}  // namespace
