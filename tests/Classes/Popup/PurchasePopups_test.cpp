// The heart and key popups' purchases through the host bridge, and the key gate's mission.
#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerGameServer.h"
#include "Popup/HeartPopup.h"
#include "Popup/KeyPopup.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Plays both the player and the host's store: taps open a popup's question and confirm it, the
// host calls then hold a "Buy" line, and answerPurchase delivers the product with its order id.
// Between the request and the answer some tests close or remove the popup, so the credit has to
// arrive without it. The key tests also follow a gate's opening into the user data, the map's
// logged update and the requests sent to the server.
class PurchasePopupsTest : public tw::PopupTest {
 protected:
  // The host's store calls so far, as "Buy <product>".
  static std::vector<std::string> storeCalls() { return eng::testkit::hostCallLines("activityPointer"); }
  // Waits out the dialog's opening before the tap. A failed ASSERT here leaves only this helper,
  // so the calling test runs on and reports its own failures too.
  void confirm(LayerPopup* owner, WarningPopup* dialog, bool yes) {
    env.stepSeconds(0.4);
    ASSERT_TRUE(dialog->isShown());
    tapNode(yes ? dialog->getYesButton() : dialog->getNoButton());
    (void)owner;
  }
};

TEST_F(PurchasePopupsTest, AConfirmedHeartPackIsBoughtAndCreditedOnceEvenIfThePopupClosedOrWent) {
  user()->setheart(3);
  HeartPopup* hearts = open(HeartPopup::create());
  tapNode(hearts->getPackButton(1));
  EXPECT_EQ(hearts->getMessageDialog()->getMessageLabel()->text(), "Buy 11 hearts?");
  confirm(hearts, hearts->getMessageDialog(), false);
  tapNode(hearts->getPackButton(2));
  EXPECT_EQ(hearts->getMessageDialog()->getMessageLabel()->text(), "Buy 30 hearts?");
  confirm(hearts, hearts->getMessageDialog(), true);
  // Exactly one call: the "no" to pack 1 left none behind.
  EXPECT_EQ(storeCalls(), std::vector<std::string>{"Buy heart_buy_2"});
  // Closed between the yes and the store's answer: the hearts still come.
  tapNode(eng::testkit::findSpriteByFrameName(hearts, "ui_button_close_001.png"));
  answerPurchase("heart_buy_2", "h-1");
  env.stepSeconds(0.3);
  // 3 hearts at the start plus the 30 of pack 2, although the popup was already closing when the
  // answer came.
  EXPECT_EQ(user()->getheart(), 33);
  EXPECT_EQ(gameRequests(""), 1);  // the bridge's purchase report
  // Gone before the answer: withdrawn from the bridge, and the hearts still come.
  tapNode(hearts->getPackButton(3));  // the popup is hidden: its buttons take nothing
  // Still the pack of the last purchase, so the tap on pack 3 never reached its button.
  EXPECT_EQ(hearts->getChosenPack(), 2);
  hearts->setShow(true);
  env.stepSeconds(0.4);
  tapNode(hearts->getPackButton(3));
  confirm(hearts, hearts->getMessageDialog(), true);
  hearts->removeFromParent();
  // The popup may be gone after this frame, so the checks below read only the bridge and the user
  // data.
  env.stepFrames(1);
  EXPECT_FALSE(JniAndroid::sharedJniAndroid()->hasListener());
  answerPurchase("heart_buy_3", "h-2");
  // 33 plus the 70 hearts of pack 3.
  EXPECT_EQ(user()->getheart(), 103);
}

TEST_F(PurchasePopupsTest, TheMapsHeartPopupOpensWithoutAClickAndClosesWithOne) {
  const int before = clicks();
  MapUiLayer::sharedMapUiLayer()->showHeartPopup();
  HeartPopup* hearts = MapUiLayer::sharedMapUiLayer()->getHeartPopup();
  EXPECT_TRUE(hearts->isShown());
  EXPECT_EQ(clicks(), before);
  // Called directly, so the popup reads as not shown at once, with no frame stepped in between.
  hearts->onClose(hearts);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(hearts->isShown());
}

TEST_F(PurchasePopupsTest, TheMissionTextNamesTheStageAndTheMode) {
  const struct {
    // The stage named is 20 for each gate above 2: gate 3 gives 20, gate 2 gives 0, gate 0 gives
    // -40.
    int gate;
    int mode;
    const char* shown;
  } cases[] = {
      {3, 0, "Reach 20 in wait mode"},  {3, 1, "Reach 20 in active mode"}, {0, 0, "Reach -40 in wait mode"},
      {1, 0, "Reach -20 in wait mode"}, {2, 1, "Reach 0 in active mode"},
  };
  KeyPopup* keys = KeyPopup::create();
  root->addChild(keys, KeyPopup::kZOrder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Mode and gate are set before the popup is shown, and it is hidden again after each case, so
    // each text comes from a fresh opening.
    user()->setgamemode(c.mode);
    keys->setKeyStage(c.gate);
    keys->setShow(true);
    EXPECT_EQ(keys->getMissionLabel()->text(), c.shown);
    keys->setShow(false);
  }
}

TEST_F(PurchasePopupsTest, AMetMissionOpensTheGateAtOnceAndTheKeyStateRequestStillGoesOnce) {
  // The key popup opens over a map that is up (one made here would end within the next frames).
  eng::Ptr<MapScene> map(MapScene::getInstance());
  user()->setLastStage(19);
  KeyPopup* keys = KeyPopup::create();
  root->addChild(keys, KeyPopup::kZOrder);
  keys->setKeyStage(0);
  const int before = clicks();
  keys->setShow(true);
  // With last stage 19 the mission of gate 0 counts as met, so the call to show the popup opens
  // the gate and leaves the popup hidden.
  EXPECT_FALSE(keys->isShown());
  EXPECT_TRUE(user()->getKeyMission(0));
  EXPECT_EQ(env.logCount("MapScene::updateKeyStage"), 1);
  EXPECT_EQ(clicks(), before);
  // Until it is sent: a failure of the closed port comes back later and is sent again.
  for (int frame = 0; frame < 3 && gameRequests("/requestKeyState") == 0; ++frame) env.stepFrames(1);
  EXPECT_EQ(gameRequests("/requestKeyState"), 1);
}

TEST_F(PurchasePopupsTest, ABoughtKeyOpensItsGateAndReachesTheServerTwice) {
  KeyPopup* keys = KeyPopup::create();
  // The gate is chosen before the popup opens; the purchase below is credited to this gate.
  keys->setKeyStage(5);
  open(keys, KeyPopup::kZOrder);
  tapNode(keys->getBuyButton());
  EXPECT_EQ(keys->getMessageDialog()->getMessageLabel()->text(), "Buy the key?");
  confirm(keys, keys->getMessageDialog(), true);
  EXPECT_EQ(storeCalls(), std::vector<std::string>{"Buy fullkey"});
  answerPurchase("fullkey", "k-5");
  // One "fullkey" purchase brings the gate's count to three and also marks its mission as done.
  EXPECT_EQ(user()->getKeyCount(5), 3);
  EXPECT_TRUE(user()->getKeyMission(5));
  EXPECT_FALSE(keys->isShown());
  EXPECT_EQ(env.logCount("MapScene::updateKeyStage"), 1);
  int reports = 0;
  // Adds 1 for each request whose address names the product, whichever part of the game sent it.
  for (const auto& r : eng::testkit::httpRequests()) reports += r.url.find("item=fullkey") != std::string::npos;
  EXPECT_EQ(reports, 2);
}

TEST_F(PurchasePopupsTest, AKeyBoughtAfterThePopupWentIsCreditedOnceAndStillReportedTwice) {
  KeyPopup* keys = KeyPopup::create();
  keys->setKeyStage(2);
  open(keys, KeyPopup::kZOrder);
  tapNode(keys->getBuyButton());
  confirm(keys, keys->getMessageDialog(), true);
  keys->removeFromParent();  // the map goes, and its key popup with it
  env.stepFrames(1);
  // The answer names only the product and the order, yet the keys still land on gate 2, the one
  // the removed popup was set to.
  answerPurchase("fullkey", "k-2");
  EXPECT_EQ(user()->getKeyCount(2), 3);
  int reports = 0;
  for (const auto& r : eng::testkit::httpRequests()) reports += r.url.find("order=k-2") != std::string::npos;
  EXPECT_EQ(reports, 2);
  // With the popup gone the map gets no update call, unlike a purchase answered while it is open.
  EXPECT_EQ(env.logCount("MapScene::updateKeyStage"), 0);
}

TEST_F(PurchasePopupsTest, TheMissionButtonSwitchesTheModeStoresTheMissionAndClosesWithoutAClick) {
  // Starts in mode 1 so that the switch to 0 is visible.
  user()->setgamemode(1);
  KeyPopup* keys = KeyPopup::create();
  keys->setKeyStage(4);
  open(keys, KeyPopup::kZOrder);
  const int before = clicks();
  tapNode(keys->getMissionButton());
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(user()->getgamemode(), 0);
  EXPECT_EQ(user()->getmissionType(), 0);
  // Gate 4 asks for stage 40, by the same rule as the mission text: (4 - 2) * 20.
  EXPECT_EQ(user()->getmissionStage(), 40);
  EXPECT_FALSE(keys->isShown());
  // The close button clicks.
  keys->setShow(true);
  // The reopened popup needs its opening time before its close button is tapped.
  env.stepSeconds(0.4);
  tapNode(eng::testkit::findSpriteByFrameName(keys, "ui_button_close_001.png"));
  EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
