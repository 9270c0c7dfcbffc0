// The shop's coin tab: five coin packs sold by the host's store after a confirmation, and the
// store's result handed back by the host bridge (which credits every product itself, once).
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Popup/PopupKit.h"
#include "Popup/ShopPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/bitmap_label.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"
#include "eng/text.h"
#include "eng/text_label.h"

namespace {

// String-table entries: the confirmation (two texts), the first pack's titles, plate captions,
// right captions and bonus texts (161 + pack).
constexpr int kConfirmText = 50;
// Each run holds one entry per pack, added to the row index 0-4: titles 18-22, plate captions
// 23-27, right captions 28-32.
constexpr int kFirstTitle = 18;
constexpr int kFirstPlateCaption = 23;
constexpr int kFirstRightCaption = 28;
// Added to the pack number, which counts from 1, so the bonus texts are entries 162-166.
constexpr int kBonusTextBase = 161;

// One row of the tab, by lower-left corner; the first pack has no plate.
struct PackRow {
  // Text for the confirmation question only; the store is asked by product, so a changed amount
  // here does not change what is bought.
  const char* amount;
  const char* product;
  eng::Vec2 button;
  const char* picture;
  eng::Vec2 pictureCorner;
  eng::Vec2 titleCorner;
  // When false, no plate picture is added and plateCorner is not read.
  bool plate;
  eng::Vec2 plateCorner;
  eng::Vec2 plateCaptionCorner;
  // Font size of the right caption; the box is 115 x 37 for every row, so a longer text needs a
  // smaller size.
  float rightSize;
  eng::Vec2 rightCorner;
};
// Row i is pack i + 1, from the top down. The buttons sit 109 points apart, from y 581 to y 145,
// and the other corners of a row have to move along with its button.
constexpr PackRow kRows[ShopPopup::kPacks] = {
    {"5,000",
     "shopitem1",
     {86, 581},
     "ui_image_coin_001.png",
     {105, 594},
     {195, 606},
     false,
     {},
     {374, 554},
     28,
     {420, 608}},
    {"25,000",
     "shopitem2",
     {86, 472},
     "ui_image_coin_002.png",
     {105, 492},
     {195, 498},
     true,
     {362, 526},
     {374, 554},
     28,
     {420, 498}},
    {"50,000",
     "shopitem3",
     {86, 363},
     "ui_image_coin_003.png",
     {105, 380},
     {195, 388},
     true,
     {362, 417},
     {374, 445},
     26,
     {420, 389}},
    {"150,000",
     "shopitem4",
     {86, 254},
     "ui_image_coin_004.png",
     {105, 270},
     {195, 278},
     true,
     {362, 308},
     {374, 336},
     26,
     {420, 281}},
    {"250,000",
     "shopitem5",
     {86, 145},
     "ui_image_coin_005.png",
     {105, 158},
     {195, 170},
     true,
     {362, 199},
     {374, 227},
     26,
     {420, 172}},
};

// Gives an empty string when the array is missing, too short or holds no text at i, so
// receiveBilling can log any result it is handed.
std::string text(eng::ObjectArray* pair, std::size_t i) {
  const eng::Text* t = pair && pair->count() > i ? pair->atAs<eng::Text>(i) : nullptr;
  return t ? t->str() : std::string();
}

}  // namespace

// The range check comes before the table is indexed, so a number outside 1-5 never reads past
// kRows.
const char* ShopPopup::packProduct(int pack) { return pack >= 1 && pack <= kPacks ? kRows[pack - 1].product : ""; }

// Everything is built on the first call; later calls find coinLayer set and only make it visible.
// Hiding the other tabs is left to showOnly, which onCoin calls next.
void ShopPopup::createCoinLayer() {
  if (!coinLayer) {
    coinLayer = eng::Layer::create();
    coinLayer->setPosition({0, 0});
    DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
    void (ShopPopup::*handlers[kPacks])(eng::Object*) = {&ShopPopup::onCoin1, &ShopPopup::onCoin2, &ShopPopup::onCoin3,
                                                         &ShopPopup::onCoin4, &ShopPopup::onCoin5};
    std::vector<eng::MenuItem*> buttons;
    for (int i = 0; i < kPacks; ++i) {
      // Button i is paired with handlers[i], which asks for pack i + 1, so the handler list must
      // keep the order of kRows.
      packButtons[i] =
          PopupKit::button("ui_button_coin_001.png", "ui_button_coin_002.png", kRows[i].button, this, handlers[i]);
      buttons.push_back(packButtons[i]);
    }
    eng::Menu* menu = eng::Menu::create(buttons);
    menu->setPosition({0, 0});
    coinLayer->addChild(PopupKit::frameAt("ui_shop_box_003.png", {82, 125}));
    coinLayer->addChild(menu);
    for (const PackRow& row : kRows) coinLayer->addChild(PopupKit::frameAt(row.picture, row.pictureCorner));
    for (int i = 0; i < kPacks; ++i)
      PopupKit::add(coinLayer, PopupKit::bitmapLabel(setup->getString(kFirstTitle + i).c_str(), "fonts/font_ui_003.fnt",
                                                     eng::TextHAlignment::Left, {0, 0}, kRows[i].titleCorner));
    // An image without a frame, drawing nothing.
    eng::Sprite* blank = eng::Sprite::create();
    blank->setAnchorPoint({0, 0});
    blank->setPosition({307, 610});
    coinLayer->addChild(blank);
    for (const PackRow& row : kRows)
      if (row.plate) coinLayer->addChild(PopupKit::frameAt("ui_button_coin_003.png", row.plateCorner));
    for (int i = 0; i < kPacks; ++i)
      coinLayer->addChild(PopupKit::label(setup->getString(kFirstPlateCaption + i), 19, {72, 24},
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                                          eng::Color4B(86, 51, 21, 255), {0, 0}, kRows[i].plateCaptionCorner));
    for (int i = 0; i < kPacks; ++i)
      coinLayer->addChild(PopupKit::label(setup->getString(kFirstRightCaption + i), kRows[i].rightSize, {115, 37},
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                                          eng::Color4B(255, 255, 255, 255), {0, 0}, kRows[i].rightCorner));
    contentLayer->addChild(coinLayer, 0);
  }
  coinLayer->setVisible(true);
}

// Only asks; the purchase starts in onPopupNextAction once the dialog is confirmed. The pack must
// be 1-5, as it indexes kRows unchecked. Pack 2 puts "25,000" and string 163 into the question.
void ShopPopup::askPack(int pack) {
  UiSound::playButton();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const std::string question = TableFormat::with(
      setup->getString(kConfirmText), {std::string(kRows[pack - 1].amount), setup->getString(kBonusTextBase + pack)});
  messageDialog->setText(question.c_str());
  // The tag carries the pack to onPopupNextAction, which adds the 1 back. Tags 0-4 stay below
  // kShortCoinsTag, so the two questions sharing this dialog cannot be mixed up.
  messageDialog->setTag(pack - 1);
  messageDialog->setOkButton(true);
  messageDialog->setShow(true, true);
}

// These handlers leave the click to askPack, so it plays once per tap.
void ShopPopup::onCoin1(eng::Object*) { askPack(1); }
void ShopPopup::onCoin2(eng::Object*) { askPack(2); }
void ShopPopup::onCoin3(eng::Object*) { askPack(3); }
void ShopPopup::onCoin4(eng::Object*) { askPack(4); }
void ShopPopup::onCoin5(eng::Object*) { askPack(5); }

void ShopPopup::receiveBilling(eng::Object* result) {
  // A result that is not an array, or is null, becomes a null pair; both texts are then empty and
  // the refresh still happens.
  auto* pair = dynamic_cast<eng::ObjectArray*>(result);
  const std::string product = text(pair, 0);
  const std::string order = text(pair, 1);
  eng::log("ShopPopup::receiveBilling   billingType : %s ||  orderId : %s", product.c_str(), order.c_str());
  // Refreshes whichever tab is open by now, which need not be the coin tab, since the answer can
  // come after the player has moved on.
  updateData();
}
