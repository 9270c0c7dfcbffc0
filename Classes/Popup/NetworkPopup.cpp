/*
 * Builds a dimmed waiting overlay with a result dialog already inside it, hidden. setPopup fills
 * and opens that dialog; its answer returns through the delegate call onPopupNextAction, which
 * hides the overlay.
 */
#include "Popup/NetworkPopup.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/PopupKit.h"
#include "Scene/MapScene.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/actions/actions.h"
#include "eng/sprite.h"

namespace {

constexpr int kWaitingText = 160;

}  // namespace

NetworkPopup* NetworkPopup::create() { return eng::createObject<NetworkPopup>(); }

NetworkPopup::NetworkPopup() : waitingLabel(nullptr), messageDialog(nullptr) {}

NetworkPopup::~NetworkPopup() = default;

bool NetworkPopup::init() {
  if (!LayerPopup::init()) return false;
  setOpacity(100);
  waitingSprite = PopupKit::frameAt("user_icon_001.png", {405, 100});
  const std::string text = TableFormat::with(DataGameSetup::sharedDataGameSetup()->getString(kWaitingText), {0LL});
  waitingLabel = PopupKit::label(text, 30, {300, 300}, eng::TextHAlignment::Left, eng::TextVAlignment::Top,
                                 eng::Color4B(255, 255, 255, 255), {0, 0}, {200, 100});
  contentLayer->addChild(waitingLabel);
  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  return true;
}

void NetworkPopup::update(float) {}

// Both arguments are ignored, so whatever the dialog answers ends the wait. The map scene must
// exist when the tutorial is unfinished, since it is used without a check.
void NetworkPopup::onPopupNextAction(LayerPopup*, int) {
  if (!UserData::getInstance()->getisTutorial()) MapScene::getInstance()->onTutorial();
  setShow(false);
}

// Hides the base's two-argument form behind one that passes false, so the overlay comes and goes
// at once.
void NetworkPopup::setShow(bool show) { LayerPopup::setShow(show, false); }

void NetworkPopup::setPopup(const char* text) {
  messageDialog->setText(text);
  messageDialog->setOnlyOkButton(true);
  messageDialog->setShow(true, true);
}

// Old actions are stopped first, so repeated calls do not pile up loops. Four pictures at 0.125 s
// make a half-second loop.
void NetworkPopup::actionLoding() {
  waitingSprite->stopAllActions();
  waitingSprite->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(
      {"loading_pig_001.png", "loading_pig_002.png", "loading_pig_003.png", "loading_pig_004.png"}, 0.125f))));
}
