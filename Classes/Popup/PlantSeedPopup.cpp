#include "Popup/PlantSeedPopup.h"

#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantPopup.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

constexpr int kBuySeed = 23;

SpriteToggle* seedCheck(PlantSeedPopup* popup, void (PlantSeedPopup::*handler)(eng::Object*), eng::Vec2 at) {
  SpriteToggle* check = SpriteToggle::create();
  check->setImage("ui_button_check_001.png", "ui_button_check_002.png");
  check->addTarget(popup, handler);
  check->setAnchorPoint({0, 0});
  check->setPosition(at);
  return check;
}

}  // namespace

PlantSeedPopup* PlantSeedPopup::create() { return eng::createObject<PlantSeedPopup>(); }

PlantSeedPopup::PlantSeedPopup()
    : messageDialog(nullptr),
      potIndex(0),
      closeButton(nullptr),
      freeCheck(nullptr),
      boughtCheck(nullptr),
      priceLabel(nullptr),
      buyButton(nullptr) {}

PlantSeedPopup::~PlantSeedPopup() = default;

bool PlantSeedPopup::init() {
  if (!LayerPopup::init()) return false;
  closeButton = PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 565}, this,
                                 &PlantSeedPopup::onClose);
  buyButton = PopupKit::button("ui_button_popupshop_001.png", "ui_button_popupshop_002.png", {237, 246}, this,
                               &PlantSeedPopup::onBuy);
  eng::Menu* menu = eng::Menu::create({closeButton, buyButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(menu, 1);
  freeCheck = seedCheck(this, &PlantSeedPopup::onLv1, {236, 397});
  boughtCheck = seedCheck(this, &PlantSeedPopup::onLv2, {484, 397});
  priceLabel = PopupKit::label("", 24, {142, 27}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                               {86, 51, 21, 255}, {0, 0}, {260, 338});
  for (eng::Node* node :
       {static_cast<eng::Node*>(PopupKit::frameCentredAt("UI_plant_pop_box_001.png", {48, 208})),
        static_cast<eng::Node*>(PopupKit::frameCentredAt("UI_plant_pop_box_004.png", {147, 418})),
        static_cast<eng::Node*>(PopupKit::frameCentredAt("UI_plant_pop_box_005.png", {395, 418})),
        static_cast<eng::Node*>(freeCheck), static_cast<eng::Node*>(boughtCheck), static_cast<eng::Node*>(priceLabel)})
    contentLayer->addChild(node, 0);
  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 2);
  return true;
}

void PlantSeedPopup::enableParent(bool enabled) {
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setEnabled(enabled);
}

void PlantSeedPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return enableParent(true);
  enableParent(false);
  onLv1(nullptr);
}

void PlantSeedPopup::onLv1(eng::Object* sender) {
  if (sender) UiSound::playButton();
  freeCheck->setIsToggled(true);
  boughtCheck->setIsToggled(false);
  const char* price = ManagerPlant::getSeedPrice(ManagerPlant::kFreeSeed);
  priceLabel->setText(price ? price : "");
}

void PlantSeedPopup::onLv2(eng::Object*) {
  UiSound::playButton();
  freeCheck->setIsToggled(false);
  boughtCheck->setIsToggled(true);
  const char* price = ManagerPlant::getSeedPrice(ManagerPlant::kBoughtSeed);
  priceLabel->setText(price ? price : "");
}

int PlantSeedPopup::selectedSeed() const {
  if (freeCheck->getIsToggled()) return ManagerPlant::kFreeSeed;
  if (boughtCheck->getIsToggled()) return ManagerPlant::kBoughtSeed;
  return ManagerPlant::kNoSeed;
}

int PlantSeedPopup::price() const {
  if (!UserData::getInstance()->getisTutorialPlant()) return 0;
  return selectedSeed() == ManagerPlant::kBoughtSeed ? kBoughtSeedPrice : 0;
}

void PlantSeedPopup::onBuy(eng::Object*) {
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  const int coins = user->getcoin();
  const int cost = price();
  if (coins < cost) {
    if (delegate) delegate->onPopupNextAction(this, 0);
    return;
  }
  if (user->getisTutorialPlant()) return requestBuySeed();
  user->setcoin(coins - cost);
  if (const int seed = selectedSeed()) ManagerPlant::sharedManagerPlant()->setSeed(potIndex, seed);
  if (delegate) delegate->onPopupNextAction(this, 1);
  setShow(false);
}

void PlantSeedPopup::requestBuySeed() { receiveBuySeed(); }

void PlantSeedPopup::receiveBuySeed() {
  UserData* user = UserData::getInstance();
  const int coins = user->getcoin();
  const int cost = price();
  setShow(false);
  user->setcoin(coins - cost);
  if (const int seed = selectedSeed()) ManagerPlant::sharedManagerPlant()->setSeed(potIndex, seed);
  if (delegate) delegate->onPopupNextAction(this, 1);
}

void PlantSeedPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  if (ok && id == kBuySeed) receiveBuySeed();
}

void PlantSeedPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
  enableParent(true);
}
