/*
 * Runs the popup of one key gate, which opens either by meeting a mission or by buying a key.
 * Showing it brings the missions up to date, and a met one goes straight to onKeyStageOpen. A
 * purchase passes from onBuy through the confirmation dialog to the host bridge, back into
 * receiveBilling, out again as a report, and ends in reciveGameServer, which opens the gate. The
 * gate number must be set before the popup is shown, since the mission check, the text and the
 * requests read it.
 */
#include "Popup/KeyPopup.h"

#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Popup/PopupKit.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// String-table entries: the mission text, a format with two values to fill in, and the question
// asked before a purchase.
constexpr int kMissionText = 169;
constexpr int kBuyText = 52;
// Request ids whose answers reciveGameServer handles.
constexpr int kKeyState = 14;
constexpr int kPurchaseReport = 21;

}  // namespace

KeyPopup* KeyPopup::create() { return eng::createObject<KeyPopup>(); }

KeyPopup::KeyPopup()
    : closeButton(nullptr),
      buyButton(nullptr),
      missionButton(nullptr),
      menu(nullptr),
      missionLabel(nullptr),
      messageDialog(nullptr),
      keyStage(0) {}

// requestBuyItem and sendKeyReport hand this object to the bridge; withdrawing it keeps a late
// store answer from reaching a destroyed popup.
KeyPopup::~KeyPopup() { JniAndroid::withdraw(this); }

bool KeyPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  setShowTouchPriority(-149);
  missionLabel = PopupKit::label("", 30, {400, 200}, eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                                 eng::Color4B(255, 255, 255, 255), {0, 0}, {120, 550});
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 771}, this, &KeyPopup::onClose);
  buyButton = PopupKit::button("ui_key_button_001.png", "ui_key_button_002.png", {86, 154}, this, &KeyPopup::onBuy);
  missionButton =
      PopupKit::button("ui_key_button_003.png", "ui_key_button_004.png", {86, 254}, this, &KeyPopup::onMission);
  menu = eng::Menu::create({closeButton, buyButton, missionButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(missionLabel, 0);
  contentLayer->addChild(menu, 1);

  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  // Set once from the popup's priority at this moment. The popup's own setShowTouchPriority does
  // not pass a later change on to the dialog.
  messageDialog->setShowTouchPriority(getShowTouchPriority() - 1);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  return true;
}

void KeyPopup::update(float) {}

void KeyPopup::onShowPopup(LayerPopup*, bool) {}

void KeyPopup::onPopupNextAction(LayerPopup* popup, int action) {
  // Only a yes from the confirmation dialog may start a purchase; an action from another popup is
  // ignored.
  if (popup != messageDialog || action != 1) return;
  JniAndroid::sharedJniAndroid()->requestBuyItem(this, &KeyPopup::receiveBilling, kKeyProduct, keyStage);
}

void KeyPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  if (!ok) return;
  if (id == kPurchaseReport)
    onKeyStageOpen();
  else if (id == kKeyState)
    setKeyRecieveState();
}

void KeyPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) {
    ManagerGameServer::sharedManager()->deleteDelegate(this);
    return;
  }
  UserData* user = UserData::getInstance();
  // Must come before getKeyMission, which would otherwise answer from missions not yet brought up
  // to date.
  user->setKeyMission();
  if (user->getKeyMission(keyStage)) onKeyStageOpen();
  const std::string format = DataGameSetup::sharedDataGameSetup()->getString(kMissionText);
  // Fills in the stage and the word for the current game mode: gate 4 gives 4 * 20 - 40 = 40, with
  // "wait" in mode 0 and "active" in any other.
  missionLabel->setText(TableFormat::with(
      format, {static_cast<long long>(missionStage()), std::string(user->getgamemode() == 0 ? "wait" : "active")}));
  // The repeat count of 0 makes this a single call, delayed by one frame interval.
  schedule(&KeyPopup::requestKeyState, 0.1f, 0, static_cast<float>(eng::Director::instance().animationInterval()));
}

void KeyPopup::requestKeyState(float) {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", UserData::getInstance()->getUserID()->c_str());
  server->setClientDataWithID("keystage_no", std::to_string(keyStage).c_str());
  server->requestSeverWithID(kKeyState, this);
}

// A null sender means that code closes the popup, not a tap, and so no click is played.
void KeyPopup::onClose(eng::Object* sender) {
  if (sender) UiSound::playButton();
  setShow(false);
}

void KeyPopup::onBuy(eng::Object*) {
  UiSound::playButton();
  messageDialog->setText(DataGameSetup::sharedDataGameSetup()->getString(kBuyText).c_str());
  messageDialog->setOkButton(true);
  messageDialog->setShow(true, true);
}

void KeyPopup::onMission(eng::Object*) {
  // The mode is switched first, so that getgamemode below returns the new mode and the mission is
  // stored for the mode it will be played in.
  MapUiLayer::sharedMapUiLayer()->onGameChangeMode();
  UserData* user = UserData::getInstance();
  user->setmissionType(user->getgamemode());
  user->setmissionStage(missionStage());
  setShow(false);
}

// The gate does not open here yet: that waits for the report's successful answer, which arrives in
// reciveGameServer.
void KeyPopup::receiveBilling(eng::Object*) { JniAndroid::sharedJniAndroid()->sendKeyReport(this); }

void KeyPopup::onKeyStageOpen() {
  onClose(nullptr);
  MapScene::getInstance()->updateKeyStage();
}

void KeyPopup::onRequest(eng::Object*) {
  UiSound::playButton();
  onClose(nullptr);
  if (delegate) delegate->onPopupNextAction(this, 1);
}
