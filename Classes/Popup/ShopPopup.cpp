// The shop's frame: its build, the tabs, the refresh, request 31 and the routing of the item
// page's and the message dialog's results. The tabs' contents are in ShopPopupFence.cpp,
// ShopPopupItems.cpp and ShopPopupCoins.cpp.
#include "Popup/ShopPopup.h"

#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Popup/ItemPopup.h"
#include "Popup/PopupKit.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// The tab buttons: the image while current, the image otherwise, lower-left corner.
struct TabButton {
  const char* current;
  const char* other;
  eng::Vec2 corner;
};
// Indexed by tab kind, so the order must stay fence, item, coin to match kFenceTab, kItemTab and
// kCoinTab as well as the handlers listed in init.
constexpr TabButton kTabButtons[3] = {
    {"ui_button_shop_003.png", "ui_button_shop_004.png", {93, 697}},
    {"ui_button_shop_001.png", "ui_button_shop_002.png", {249, 697}},
    {"ui_button_shop_005.png", "ui_button_shop_006.png", {405, 697}},
};
// The item page's tag for the food item, sold in the host's store.
constexpr int kFoodItem = 5;
constexpr const char* kFoodProduct = "item5";

}  // namespace

ShopPopup* ShopPopup::create() { return eng::createObject<ShopPopup>(); }

// The layer pointers start null, and that is how the create methods know that a tab has not been
// built yet.
ShopPopup::ShopPopup()
    : showKind(kFenceTab),
      upgradeCost(0),
      chosenFence(-1),
      closeButton(nullptr),
      closeMenu(nullptr),
      itemPage(nullptr),
      messageDialog(nullptr),
      tabs{},
      fenceLayer(nullptr),
      itemLayer(nullptr),
      coinLayer(nullptr),
      fenceCoinLabel(nullptr),
      checkMark(nullptr),
      fenceButtons{},
      upgradeButton(nullptr),
      costLabel(nullptr),
      hpLabel(nullptr),
      fenceImage(nullptr),
      nextHpLabel(nullptr),
      nextFenceImage(nullptr),
      itemCoinLabel(nullptr),
      itemButtons{},
      priceLabels{},
      countLabels{},
      packButtons{} {}

ShopPopup::~ShopPopup() {
  eng::log("ShopPopup::~ShopPopup()111");
  // A purchase answered later is credited by the bridge; it must not reach a shop that is gone.
  JniAndroid::withdraw(this);
  // The shop passes itself as the delegate of its requests, so it must be taken out before its
  // memory goes.
  ManagerGameServer::sharedManager()->deleteDelegate(this);
}

// The order matters: the three toggles must exist before the fence tab is opened, because
// setTabButtons touches all of them. A false return means that the item page or the message dialog
// could not be made.
bool ShopPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  upgradeCost = 0;
  chosenFence = -1;
  setShowTouchPriority(-149);

  itemPage = ItemPopup::create();
  if (!itemPage) return false;
  itemPage->setVisible(false);
  itemPage->setDelegate(this);

  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("UI_shop_box_000.png", {54, 787}), 0);
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 771}, this, &ShopPopup::onClose);
  closeMenu = eng::Menu::create({closeButton});
  closeMenu->setPosition({0, 0});
  contentLayer->addChild(closeMenu, 1);
  addChild(itemPage, 1);

  // createObject: the tab buttons (added coin, fence, item), then the fence tab.
  void (ShopPopup::*handlers[3])(eng::Object*) = {&ShopPopup::onFence, &ShopPopup::onItem, &ShopPopup::onCoin};
  for (int kind = 0; kind < 3; ++kind) {
    tabs[kind] = SpriteToggle::create();
    tabs[kind]->setImage(kTabButtons[kind].current, kTabButtons[kind].other);
    tabs[kind]->setPosition(kTabButtons[kind].corner);
    tabs[kind]->addTarget(this, handlers[kind]);
  }
  for (int kind : {kCoinTab, kFenceTab, kItemTab}) contentLayer->addChild(tabs[kind], 1);
  setShowKind(kFenceTab);

  messageDialog = WarningPopup::create();
  if (!messageDialog) return false;
  // Derived from the shop's own priority rather than written out, so the two stay one apart: -149
  // gives -150.
  messageDialog->setShowTouchPriority(getShowTouchPriority() - 1);
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  return true;
}

void ShopPopup::update(float) {}

void ShopPopup::Delete() {
  eng::log("ShopPopup::~Delete()111");
  eng::log("ShopPopup::~Delete()2222");
}

// Reopening goes through setShowKind, so coins or levels that changed while the shop was hidden
// are read again.
void ShopPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) setShowKind(showKind);
}

// The null sender marks a call from code, which keeps the handlers silent. An unknown kind is
// still stored, but it matches no branch here or in updateData, so the visible layer stays as it
// was.
void ShopPopup::setShowKind(int kind) {
  showKind = kind;
  if (kind == kFenceTab)
    onFence(nullptr);
  else if (kind == kItemTab)
    onItem(nullptr);
  else if (kind == kCoinTab)
    onCoin(nullptr);
  updateData();
}

void ShopPopup::onFence(eng::Object* sender) {
  if (sender) UiSound::playButton();
  // Set before the layer is built, because createFenceLayer calls updateData, which picks what to
  // refresh by showKind.
  showKind = kFenceTab;
  createFenceLayer();
  showOnly(fenceLayer);
  setTabButtons();
}

void ShopPopup::onItem(eng::Object* sender) {
  if (sender) UiSound::playButton();
  showKind = kItemTab;
  createItemLayer();
  showOnly(itemLayer);
  setTabButtons();
}

void ShopPopup::onCoin(eng::Object* sender) {
  if (sender) UiSound::playButton();
  showKind = kCoinTab;
  createCoinLayer();
  showOnly(coinLayer);
  setTabButtons();
}

// Layers are built on first use, so those not yet made are null and skipped.
void ShopPopup::showOnly(eng::Layer* layer) {
  for (eng::Layer* each : {fenceLayer, itemLayer, coinLayer})
    if (each) each->setVisible(each == layer);
}

// With showKind 1, tab 1 gets false for both calls and tabs 0 and 2 get true, so exactly one tab
// is shown as current.
void ShopPopup::setTabButtons() {
  for (int kind = 0; kind < 3; ++kind) {
    const bool current = kind == showKind;
    tabs[kind]->setIsToggled(!current);
    tabs[kind]->setIsEnabled(!current);
  }
}

// Reads showKind alone, so callers set it first. The fence label is checked because its layer may
// not have been built yet.
void ShopPopup::updateData() {
  if (showKind == kFenceTab) {
    if (fenceCoinLabel) fenceCoinLabel->setText(PopupKit::grouped(UserData::getInstance()->getcoin()));
    setFenceImg();
  } else if (showKind == kItemTab) {
    setItemLabels();
    refreshMapInfo();
  } else if (showKind == kCoinTab) {
    refreshMapInfo();
  }
}

void ShopPopup::refreshMapInfo() {
  // Only the map's own layer: a shop outside the map makes none.
  if (MapUiLayer* ui = MapUiLayer::existingInstance()) ui->setInfoData();
}

void ShopPopup::onClose(eng::Object* sender) {
  if (sender) UiSound::playButton();
  setShow(false);
}

void ShopPopup::onShowPopup(LayerPopup*, bool) {}

// The sender's identity decides the meaning of the action. The item page causes a refresh whatever
// its action, and action 1 with the food tag also starts a store purchase. The dialog counts only
// when confirmed with action 1, and its tag then tells which question was asked.
void ShopPopup::onPopupNextAction(LayerPopup* popup, int action) {
  if (!popup) return;
  if (popup == itemPage) {
    updateData();
    requestItemCoinState();
    if (action == 1 && itemPage->tag() == kFoodItem)
      JniAndroid::sharedJniAndroid()->requestBuyItem(this, &ShopPopup::receiveBilling, kFoodProduct);
    return;
  }
  if (popup != messageDialog || action != 1) return;
  const int question = messageDialog->tag();
  // Tags count from 0 and packs from 1: tag 2 asks the store for pack 3, "shopitem3".
  if (question >= 0 && question < kPacks)
    JniAndroid::sharedJniAndroid()->requestBuyItem(this, &ShopPopup::receiveBilling, packProduct(question + 1));
  else if (question == kShortCoinsTag)
    setShowKind(kCoinTab);
  // The coins change only when the store's answer comes.
  refreshMapInfo();
}

// Request 21 leads on to request 31, whose report ends in updateData, so the chain stops there. A
// failed report returns before any coins or levels are changed.
void ShopPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  eng::log("reciveGameServer[%d]", id);
  if (!ok) return;
  if (id == kUpgradeFenceRequest)
    receiveUpgradeFence();
  else if (id == kBillingRequest)
    receiveBillingItem();
  else if (id == kItemCoinStateRequest)
    receiveItemCoinState();
}

void ShopPopup::requestItemCoinState() {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  // The user id has to be in the client's data before the request is sent.
  server->setClientDataWithID("kakao_id", UserData::getInstance()->getUserID()->c_str());
  server->requestSeverWithID(kItemCoinStateRequest, this);
}

void ShopPopup::receiveItemCoinState() { updateData(); }

void ShopPopup::receiveBillingItem() { requestItemCoinState(); }
