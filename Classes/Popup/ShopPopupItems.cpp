// The shop's item tab: the five battle items with their icons, the price of one more and the
// count held; a price box opens the item page of its item.
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/ItemPopup.h"
#include "Popup/PopupKit.h"
#include "Popup/ShopPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// String-table entry of the food item's price.
constexpr int kStorePriceText = 17;
// Item numbers are 1-based, so the food item is column index 4. Its price is a text from the
// string table and not a coin amount, which is why both functions below treat it apart.
constexpr int kFoodItem = 5;

// One column of the tab: the icon, the price box and its labels, by lower-left corner.
struct ItemColumn {
  const char* icon;
  eng::Vec2 iconCorner;
  const char* box;
  eng::Vec2 buttonCorner;
  eng::Vec2 priceCorner;
  // The one field that sets a size: 87 for the first four items, 76 for the food item with its
  // different box.
  float priceWidth;
  eng::Vec2 countCorner;
};
// Index i holds item i + 1, and the handlers and held counts below follow the same order, so
// reordering rows means reordering those too. Labels keep a fixed offset from their box: the price
// is at +42, +20 and the count at +111, +161. For item 1 the box at 94, 418 gives 136, 438 and
// 205, 579.
constexpr ItemColumn kColumns[ShopPopup::kItems] = {
    {"ui_icon_001.png", {112, 485}, "ui_shop_coin_box.png", {94, 418}, {136, 438}, 87, {205, 579}},
    {"ui_icon_002.png", {269, 480}, "ui_shop_coin_box.png", {251, 418}, {293, 438}, 87, {362, 579}},
    {"ui_icon_003.png", {425, 485}, "ui_shop_coin_box.png", {407, 418}, {449, 438}, 87, {518, 579}},
    {"ui_icon_004.png", {112, 290}, "ui_shop_coin_box.png", {94, 222}, {136, 242}, 87, {205, 383}},
    {"ui_icon_005.png", {269, 290}, "ui_shop_cash_box_ios.png", {251, 222}, {293, 242}, 76, {362, 383}},
};

}  // namespace

// Builds the tab on the first call and keeps it; later calls only refresh the labels and show the
// layer again. The contentLayer must exist by then, as the new layer is added to it.
void ShopPopup::createItemLayer() {
  if (!itemLayer) {
    itemLayer = eng::Layer::create();
    itemLayer->setPosition({0, 0});
    DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
    // The handlers get no item number, so each button needs its own, which passes the number on to
    // openItemPage.
    void (ShopPopup::*handlers[kItems])(eng::Object*) = {&ShopPopup::onItem1, &ShopPopup::onItem2, &ShopPopup::onItem3,
                                                         &ShopPopup::onItem4, &ShopPopup::onItem5};
    std::vector<eng::MenuItem*> buttons;
    eng::Sprite* icons[kItems];
    for (int i = 0; i < kItems; ++i) {
      const ItemColumn& column = kColumns[i];
      icons[i] = PopupKit::frameAt(column.icon, column.iconCorner);
      itemButtons[i] = PopupKit::button(column.box, column.box, column.buttonCorner, this, handlers[i]);
      buttons.push_back(itemButtons[i]);
      // For items 1 to 4 this plain number is only a first value: setItemLabels writes the grouped
      // form before this function returns. The food text set here stays.
      const std::string price =
          i + 1 == kFoodItem ? setup->getString(kStorePriceText) : std::to_string(setup->getItemPrice(i + 1, 1));
      priceLabels[i] =
          PopupKit::label(price, 27, {column.priceWidth, 33}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                          eng::Color4B(86, 51, 21, 255), {0, 0}, column.priceCorner);
      countLabels[i] = PopupKit::label("", 19, {24, 21}, eng::TextHAlignment::Right, eng::TextVAlignment::Center,
                                       eng::Color4B(65, 40, 23, 255), {0, 0}, column.countCorner);
    }
    eng::Menu* menu = eng::Menu::create(buttons);
    menu->setPosition({0, 0});
    itemCoinLabel = PopupKit::label("", 28, {142, 33}, eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                                    eng::Color4B(59, 35, 13, 255), {0, 0}, {141, 640});
    // The background goes in first, then the buttons, then icons and labels, so that the boxes do
    // not cover their own prices.
    itemLayer->addChild(PopupKit::frameAt("ui_shop_box_002.png", {82, 190}));
    itemLayer->addChild(menu);
    for (eng::Sprite* icon : icons) itemLayer->addChild(icon);
    for (eng::TextLabel* label : priceLabels) itemLayer->addChild(label);
    for (eng::TextLabel* label : countLabels) itemLayer->addChild(label);
    itemLayer->addChild(itemCoinLabel);
    contentLayer->addChild(itemLayer, 0);
  }
  // Outside the if, so coins and counts that changed while the tab was hidden are read again on
  // each opening.
  setItemLabels();
  itemLayer->setVisible(true);
}

void ShopPopup::setItemLabels() {
  // Lets callers refresh after a purchase without knowing whether the tab was ever built.
  if (!itemLayer) return;
  itemCoinLabel->setText(PopupKit::grouped(UserData::getInstance()->getcoin()));
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  const int held[kItems] = {user->getitem1(), user->getitem2(), user->getitem3(), user->getitem4(), user->getitem5()};
  for (int item = 1; item <= kItems; ++item) {
    // Writing a price for item 5 here would replace its string-table text with a coin number.
    if (item != kFoodItem) priceLabels[item - 1]->setText(PopupKit::grouped(setup->getItemPrice(item, 1)));
    countLabels[item - 1]->setText(std::to_string(held[item - 1]));
  }
}

void ShopPopup::openItemPage(int item) {
  UiSound::playButton();
  // The page is told its item before it is shown. The itemPage pointer is used unchecked, so it
  // must be set before a price box can be tapped.
  itemPage->setItemKind(item);
  itemPage->setTag(item);
  itemPage->setShow(true);
}

void ShopPopup::onItem1(eng::Object*) { openItemPage(1); }
void ShopPopup::onItem2(eng::Object*) { openItemPage(2); }
void ShopPopup::onItem3(eng::Object*) { openItemPage(3); }
void ShopPopup::onItem4(eng::Object*) { openItemPage(4); }
void ShopPopup::onItem5(eng::Object*) { openItemPage(5); }
