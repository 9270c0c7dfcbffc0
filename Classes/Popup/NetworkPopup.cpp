#include "Popup/NetworkPopup.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Scene/MapScene.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/text_label.h"

NetworkPopup* NetworkPopup::create() { return eng::createObject<NetworkPopup>(); }

NetworkPopup::NetworkPopup() : waitLabel(nullptr), messageDialog(nullptr) {}

NetworkPopup::~NetworkPopup() = default;

bool NetworkPopup::init() {
  if (!LayerPopup::init()) return false;
  setOpacity(100);
  const std::string wait = TableFormat::withInt(DataGameSetup::sharedDataGameSetup()->getString(kWaitString), 0);
  waitLabel = eng::TextLabel::create(wait, "font.ttf", 30, eng::Size(300, 300), eng::TextHAlignment::Left,
                                     eng::TextVAlignment::Top);
  waitLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
  waitLabel->setAnchorPoint({0, 0});
  waitLabel->setPosition(200, 100);
  contentLayer->addChild(waitLabel);
  messageDialog = WarningPopup::create();
  if (messageDialog) {
    messageDialog->setDelegate(this);
    messageDialog->setVisible(false);
    addChild(messageDialog, 1);
  }
  setVisible(false);
  return true;
}

void NetworkPopup::setShow(bool show) { LayerPopup::setShow(show, false); }

void NetworkPopup::setPopup(const char* text) {
  if (!messageDialog) return;
  messageDialog->setText(text);
  messageDialog->setOnlyOkButton(true);
  messageDialog->LayerPopup::setShow(true, true);
}

void NetworkPopup::onPopupNextAction(LayerPopup*, int) {
  if (!UserData::getInstance()->getisTutorial()) MapScene::getInstance()->onTutorial();
  setShow(false);
}
