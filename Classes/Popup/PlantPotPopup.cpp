/*
 * Shows one pot at its level beside the next level and sells that step for coins. setPotNum stores
 * the level and redraws the pictures, hours and price, so it has to run before onBuy, which works
 * from the stored level. A purchase goes from onBuy through requestUpgradePlant to
 * reciveGameServer, and receiveUpgradePlant then closes the popup, takes the coins and informs the
 * listener. The node tag, separate from the level, says which pot is meant: tags 1-3 stand for
 * pots 0-2.
 */
#include "Popup/PlantPotPopup.h"

#include <cstdio>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantPopup.h"
#include "Popup/PopupKit.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

constexpr int kUpgrade = 22;
constexpr int kHoursText = 69;
constexpr int kCoinTab = 2;
// Coins of the step from level 1-5.
constexpr int kPrices[] = {5000, 10000, 20000, 30000, 40000};
// Lower-left corners, not centres, so that frames of different sizes stay aligned when setPotNum
// swaps them.
const eng::Vec2 kBackgroundCorner(48, 208);
const eng::Vec2 kCurrentCorner(147, 418);
const eng::Vec2 kNextCorner(395, 418);
// Tags of the store road's dialog.
constexpr int kDialogCoinTab = 0;
constexpr int kDialogUp5 = 4;
constexpr int kDialogUp6 = 5;

// Level 5 is the last that can be upgraded: it uses the fifth and last entry of kPrices and shows
// level 6 as the next pot.
bool upgradable(int level) { return level >= 1 && level <= 5; }

std::string boxFrame(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "UI_plant_box_%03d_001.png", level);
  return name;
}

std::string hoursText(int hours) {
  return TableFormat::withInt(DataGameSetup::sharedDataGameSetup()->getString(kHoursText), hours);
}

// A sprite's frame again, with its lower-left corner at corner (its anchor at the centre).
void reframe(eng::Sprite* sprite, const std::string& frame, eng::Vec2 corner) {
  // The frame is set first because the new size decides the centre: a 100 by 80 frame at corner
  // (147, 418) is centred at (197, 458).
  sprite->setSpriteFrame(frame);
  const eng::Size size = sprite->contentSize();
  sprite->setPosition(corner + eng::Vec2(size.width / 2, size.height / 2));
}

eng::TextLabel* hoursLabel(int hours, eng::Vec2 at) {
  return PopupKit::label(hoursText(hours), 20, {62, 23}, eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                         {65, 40, 23, 255}, {0, 0}, at);
}

}  // namespace

PlantPotPopup* PlantPotPopup::create() { return eng::createObject<PlantPotPopup>(); }

PlantPotPopup::PlantPotPopup()
    : messageDialog(nullptr),
      potLevel(0),
      closeButton(nullptr),
      menu(nullptr),
      background(nullptr),
      currentPot(nullptr),
      nextPot(nullptr),
      currentHours(nullptr),
      nextHours(nullptr),
      priceLabel(nullptr),
      buyButton(nullptr) {}

// requestBilling hands this popup to the bridge as the receiver, so the bridge has to let go of it
// before it is destroyed.
PlantPotPopup::~PlantPotPopup() { JniAndroid::withdraw(this); }

// Level 3 reads kPrices[2], 20000 coins; the range check also keeps the index inside the array.
int PlantPotPopup::priceOf(int level) { return upgradable(level) ? kPrices[level - 1] : 0; }

bool PlantPotPopup::init() {
  if (!LayerPopup::init()) return false;
  // The pots and hours set here are only a starting picture for level 1; setPotNum replaces them.
  background = PopupKit::frameCentredAt("UI_plant_pop_box_003.png", kBackgroundCorner);
  currentPot = PopupKit::frameCentredAt("UI_plant_box_001_001.png", kCurrentCorner);
  nextPot = PopupKit::frameCentredAt("UI_plant_box_002_001.png", kNextCorner);
  currentHours = hoursLabel(24, {220, 510});
  nextHours = hoursLabel(18, {467, 510});
  priceLabel = PopupKit::label("", 24, {142, 30}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                               {86, 51, 21, 255}, {0, 0}, {260, 338});
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 565}, this, &PlantPotPopup::onClose);
  buyButton = PopupKit::button("ui_button_popupshop_001.png", "ui_button_popupshop_002.png", {237, 246}, this,
                               &PlantPotPopup::onBuy);
  menu = eng::Menu::create({closeButton, buyButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(menu, 1);
  for (eng::Node* node :
       {static_cast<eng::Node*>(background), static_cast<eng::Node*>(currentPot), static_cast<eng::Node*>(nextPot),
        static_cast<eng::Node*>(currentHours), static_cast<eng::Node*>(nextHours), static_cast<eng::Node*>(priceLabel)})
    contentLayer->addChild(node, 0);
  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  // Above the menu (1) and the pictures (0), so the dialog covers both when it is visible.
  addChild(messageDialog, 2);
  return true;
}

void PlantPotPopup::setPotNum(int level) {
  potLevel = level;
  // For any other level the pictures and texts of the previous call stay, while onBuy already sees
  // the new level.
  if (!upgradable(level)) return;
  reframe(background, "UI_plant_pop_box_003.png", kBackgroundCorner);
  reframe(currentPot, boxFrame(level), kCurrentCorner);
  reframe(nextPot, boxFrame(level + 1), kNextCorner);
  currentHours->setText(hoursText(ManagerPlant::getPotTime(level)));
  nextHours->setText(hoursText(ManagerPlant::getPotTime(level + 1)));
  // The shown price comes from ManagerPlant under the level being reached, while the charge comes
  // from priceOf under the current level; a price change has to be made in both.
  const char* price = ManagerPlant::getPotPrice(level + 1);
  priceLabel->setText(price ? price : "");
}

void PlantPotPopup::enableParent(bool enabled) {
  // The cast gives null when there is no parent or it is not the farm, and then nothing is
  // switched.
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setEnabled(enabled);
}

void PlantPotPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  enableParent(!show);
}

void PlantPotPopup::onBuy(eng::Object*) {
  UiSound::playButton();
  // Too few coins sends the listener answer 0 and leaves the popup open. Having exactly the price
  // is enough.
  if (UserData::getInstance()->getcoin() < priceOf(potLevel)) {
    if (delegate) delegate->onPopupNextAction(this, 0);
    return;
  }
  // A level outside 1-5 costs 0 and so can pass the coin check; this test keeps it from being
  // requested.
  if (upgradable(potLevel)) requestUpgradePlant();
}

// For tag 2 and level 3 this sends plant_seq "1", plant_grade "4" and upgrade_payment "20000". A
// tag outside 1-3 sends an empty plant_seq.
void PlantPotPopup::requestUpgradePlant() {
  const int tag = this->tag();
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", UserData::getInstance()->getUserID()->c_str());
  server->setClientDataWithID("plant_seq", tag >= 1 && tag <= 3 ? std::to_string(tag - 1).c_str() : "");
  server->setClientDataWithID("plant_grade", std::to_string(potLevel + 1).c_str());
  server->setClientDataWithID("upgrade_payment", std::to_string(priceOf(potLevel)).c_str());
  server->requestSeverWithID(kUpgrade, this);
}

void PlantPotPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  // A failed answer or another request's id changes nothing: the popup stays open and no coins are
  // taken.
  if (ok && id == kUpgrade) receiveUpgradePlant();
}

void PlantPotPopup::receiveUpgradePlant() {
  setShow(false);
  UserData* user = UserData::getInstance();
  // The coins are taken before the listener hears of it, so the price still belongs to the old
  // level even if the listener then calls setPotNum.
  user->setcoin(user->getcoin() - priceOf(potLevel));
  if (delegate) delegate->onPopupNextAction(this, 1);
}

void PlantPotPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}

// The dialog's own tag chooses the action and the popup's tag the pot: dialog tag 4 with popup tag
// 2 gives "plant1_up5".
void PlantPotPopup::onPopupNextAction(LayerPopup* dialog, int answer) {
  if (dialog != messageDialog || answer != 1) return;
  const int tag = this->tag();
  const std::string pot = tag >= 1 && tag <= 3 ? std::to_string(tag - 1) : std::string();
  switch (messageDialog->tag()) {
    case kDialogUp5:
    case kDialogUp6:
      if (pot.empty()) return;
      requestBilling(("plant" + pot + (messageDialog->tag() == kDialogUp5 ? "_up5" : "_up6")).c_str());
      break;
    case kDialogCoinTab:
      if (MapUiLayer* ui = MapUiLayer::existingInstance()) ui->setShopKind(kCoinTab);
      setShow(false);
      break;
    default:
      break;
  }
}

void PlantPotPopup::requestBilling(const char* productId) {
  const int tag = this->tag();
  // The bridge credits the pot the request names, once, whoever listens then.
  JniAndroid::sharedJniAndroid()->requestBuyItem(this, &PlantPotPopup::receiveBilling, productId,
                                                 tag >= 1 && tag <= 3 ? tag - 1 : JniAndroid::kNoContext);
}

// Unlike receiveUpgradePlant, this takes no coins and does not call the listener; it redraws the
// farm directly.
void PlantPotPopup::receiveBilling(eng::Object*) {
  setShow(false);
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setPlantState();
}
