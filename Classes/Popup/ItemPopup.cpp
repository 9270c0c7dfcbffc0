/*
 * Shows one shop item with its held count, description and price, and sells it for coins.
 * setItemKind fills the page, and setShow(true) selects a quantity of one. The two toggles are the
 * only record of the quantity, which quantity() reads back when a purchase starts. onBuy compares
 * the price with the coins: too few opens messageDialog, whose yes leads to the coin tab, while
 * enough goes on to requestBuyItem. That stores the new coins and counts, closes the page and
 * tells the listener, with 1 before the values are stored and 0 after the page has closed.
 */
#include "Popup/ItemPopup.h"

#include <array>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Popup/PopupKit.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// What differs from one item's page to the next; the description is an index into the string
// table, not a text.
struct Page {
  const char* panel;
  const char* icon;
  int description;
};

// Items 1 to 5.
constexpr Page kPages[5] = {
    {"ui_shop_popup_box_001.png", "ui_icon_011.png", 34}, {"ui_shop_popup_box_001.png", "ui_icon_012.png", 35},
    {"ui_shop_popup_box_001.png", "ui_icon_013.png", 36}, {"ui_shop_popup_box_001.png", "ui_icon_014.png", 37},
    {"ui_shop_popup_box_002.png", "ui_icon_015.png", 38},
};
// The one kind sold without a quantity choice: its toggles are hidden and its price is a text from
// the string table.
constexpr int kFoodItem = 5;
constexpr int kFoodPriceText = 17;
constexpr int kNoCoinsText = 39;
// Request ids that reciveGameServer tells apart; both end in receiveBuyItem, the billing one by
// way of receiveBillingItem.
constexpr int kBilling = 21;
constexpr int kBuyItem = 20;
constexpr int kCoinTab = 2;
const eng::Vec2 kPanelCorner(48, 208);
const eng::Vec2 kIconCorner(122, 397);

std::string string(int n) { return DataGameSetup::sharedDataGameSetup()->getString(n); }

// The number held of one kind, read from its own getter in UserData; a kind outside 1 to 5 counts
// as 0.
int held(UserData* user, int kind) {
  switch (kind) {
    case 1:
      return user->getitem1();
    case 2:
      return user->getitem2();
    case 3:
      return user->getitem3();
    case 4:
      return user->getitem4();
    case 5:
      return user->getitem5();
    default:
      return 0;
  }
}

// Makes one quantity toggle that reports its taps to the page. The handler sets both toggles
// itself, so one is on and the other off after a tap.
SpriteToggle* checkToggle(ItemPopup* page, void (ItemPopup::*handler)(eng::Object*), eng::Vec2 corner) {
  SpriteToggle* t = SpriteToggle::create();
  t->setImage("ui_button_check_001.png", "ui_button_check_002.png");
  t->addTarget(page, handler);
  t->setAnchorPoint({0, 0});
  t->setPosition(corner);
  return t;
}

}  // namespace

ItemPopup* ItemPopup::create() { return eng::createObject<ItemPopup>(); }

ItemPopup::ItemPopup()
    : closeButton(nullptr),
      buyButton(nullptr),
      menu(nullptr),
      messageDialog(nullptr),
      itemKind(0),
      panel(nullptr),
      icon(nullptr),
      countLabel(nullptr),
      descriptionLabel(nullptr),
      priceLabel(nullptr),
      oneToggle(nullptr),
      tenToggle(nullptr) {}

ItemPopup::~ItemPopup() = default;

bool ItemPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  itemKind = 0;
  panel = PopupKit::frameAt("ui_shop_popup_box_001.png", kPanelCorner);
  countLabel = PopupKit::label("", 28, {38, 35}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                               eng::Color4B(65, 40, 23, 255), {0, 0}, {105, 523});
  // Created without an image; setItemKind gives it the frame of the item.
  icon = eng::Sprite::create();
  icon->setAnchorPoint({0, 0});
  icon->setPosition(kIconCorner);
  // Entry 34 is item 1's description and stands here until setItemKind puts in the text of the
  // kind shown.
  descriptionLabel = PopupKit::label(string(34), 22, {195, 111}, eng::TextHAlignment::Left, eng::TextVAlignment::Center,
                                     eng::Color4B(255, 255, 255, 255), {0, 0}, {340, 448});
  priceLabel = PopupKit::label("", 27, {139, 30}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                               eng::Color4B(59, 35, 13, 255), {0, 0}, {390, 340});
  oneToggle = checkToggle(this, &ItemPopup::onOne, {320, 400});
  tenToggle = checkToggle(this, &ItemPopup::onTen, {440, 400});
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 565}, this, &ItemPopup::onClose);
  buyButton = PopupKit::button("ui_button_popupshop_001.png", "ui_button_popupshop_002.png", {235, 248}, this,
                               &ItemPopup::onBuy);
  menu = eng::Menu::create({closeButton, buyButton});
  menu->setPosition({0, 0});

  contentLayer->addChild(panel, 0);
  contentLayer->addChild(countLabel, 0);
  contentLayer->addChild(icon, 0);
  contentLayer->addChild(descriptionLabel, 0);
  contentLayer->addChild(priceLabel, 0);
  contentLayer->addChild(menu, 1);
  contentLayer->addChild(oneToggle, 1);
  contentLayer->addChild(tenToggle, 1);

  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  // Comes after the dialog and the toggles are created, because setShowTouchPriority uses all
  // three pointers.
  setShowTouchPriority(-150);
  return true;
}

void ItemPopup::update(float) {}

// Keeps the dialog and both toggles one below the page's own priority: -150 for the page gives
// them -151. It must not be called before init has created them.
void ItemPopup::setShowTouchPriority(int priority) {
  LayerPopup::setShowTouchPriority(priority);
  messageDialog->setShowTouchPriority(priority - 1);
  oneToggle->setTouchPriority(priority - 1);
  tenToggle->setTouchPriority(priority - 1);
}

void ItemPopup::onShowPopup(LayerPopup*, bool) {}

void ItemPopup::onPopupNextAction(LayerPopup*, int action) {
  if (action != 1) return;
  MapUiLayer::sharedMapUiLayer()->setShopKind(kCoinTab);
  setShow(false);
}

// A failed request changes nothing here: the page stays open and the listener is not told.
void ItemPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  if (!ok) return;
  if (id == kBilling)
    receiveBillingItem();
  else if (id == kBuyItem)
    receiveBuyItem();
}

// Showing goes through onOne, so a page closed with three selected opens again with one selected
// and the price of one.
void ItemPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show)
    onOne(oneToggle);
  else
    ManagerGameServer::sharedManager()->deleteDelegate(this);
}

// Only the price is set back to one here, the toggles keep their state; selecting quantity one is
// the work of setShow(true).
void ItemPopup::setItemKind(int kind) {
  itemKind = kind;
  if (kind >= 1 && kind <= 5) {
    // Kinds count from 1 and the table from 0, so kind 5 reads kPages[4]; the range check above
    // keeps the index inside the table.
    const Page& page = kPages[kind - 1];
    panel->setSpriteFrame(page.panel);
    panel->setPosition(kPanelCorner);
    icon->setSpriteFrame(page.icon);
    descriptionLabel->setText(string(page.description));
    showPrice(1);
    oneToggle->setVisible(kind != kFoodItem);
    tenToggle->setVisible(kind != kFoodItem);
    countLabel->setText(std::to_string(held(UserData::getInstance(), kind)));
  }
  icon->setAnchorPoint({0, 0});
  icon->setPosition(kIconCorner);
}

void ItemPopup::onOne(eng::Object*) {
  UiSound::playButton();
  oneToggle->setIsToggled(true);
  tenToggle->setIsToggled(false);
  showPrice(1);
}

// Selects a quantity of three, whatever the name says. The number given to showPrice must stay
// equal to the one quantity() returns, or the price shown would differ from the price charged.
void ItemPopup::onTen(eng::Object*) {
  UiSound::playButton();
  oneToggle->setIsToggled(false);
  tenToggle->setIsToggled(true);
  showPrice(3);
}

void ItemPopup::onBuy(eng::Object*) {
  UiSound::playButton();
  const int price = DataGameSetup::sharedDataGameSetup()->getItemPrice(itemKind, quantity());
  // Coins equal to the price are enough: with a price of 300, 300 coins buy and 299 open the
  // message.
  if (UserData::getInstance()->getcoin() < price) {
    messageDialog->setText(string(kNoCoinsText).c_str());
    messageDialog->setOkButton(true);
    messageDialog->setShow(true, true);
    return;
  }
  requestBuyItem();
}

void ItemPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}

// Does not compare the coins with the price; onBuy does that first. A caller that skips the check
// could store a negative number of coins.
void ItemPopup::requestBuyItem() {
  UserData* user = UserData::getInstance();
  const int q = quantity();
  const int price = DataGameSetup::sharedDataGameSetup()->getItemPrice(itemKind, q);
  const int coins = user->getcoin();
  std::array<int, 5> items{user->getitem1(), user->getitem2(), user->getitem3(), user->getitem4(), user->getitem5()};
  // Kinds 1 to 4 are entries 0 to 3: three more of item 2 with 4 held makes items[1] 7. Item 5 is
  // left out, so its count is written back as it was read.
  if (itemKind >= 1 && itemKind <= 4) items[itemKind - 1] += q;
  if (delegate) delegate->onPopupNextAction(this, 1);
  user->setcoin(coins - price);
  user->setitem1(items[0]);
  user->setitem2(items[1]);
  user->setitem3(items[2]);
  user->setitem4(items[3]);
  user->setitem5(items[4]);
  receiveBuyItem();
}

// The page is hidden before the listener hears 0, so a listener that refreshes the shop finds it
// already closed.
void ItemPopup::receiveBuyItem() {
  setShow(false);
  if (delegate) delegate->onPopupNextAction(this, 0);
}

// The ten toggle alone decides; with neither toggle selected the quantity is one.
int ItemPopup::quantity() const { return tenToggle->getIsToggled() ? 3 : 1; }

void ItemPopup::showPrice(int q) {
  if (itemKind == kFoodItem)
    priceLabel->setText(string(kFoodPriceText));
  else if (itemKind >= 1 && itemKind <= 4)
    priceLabel->setText(PopupKit::grouped(DataGameSetup::sharedDataGameSetup()->getItemPrice(itemKind, q)));
}
