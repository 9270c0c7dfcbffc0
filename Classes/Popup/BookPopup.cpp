/*
 * Builds the monster book once, in init: the title, a horizontal scroll view with a cell for each
 * monster, the close button and the scroll bar. The scroll view is set up first, since the cells
 * and the bar depend on it. Afterwards the class itself only reacts to the close button, which
 * plays the click and hides the popup.
 */
#include "Popup/BookPopup.h"

#include "Data/DataGameSetup.h"
#include "Popup/PopupKit.h"
#include "UI/MonsterBookView.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/ScrollBar.h"
#include "UI/UiSound.h"
#include "Utils/TableFormat.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

constexpr int kTitleText = 161;
constexpr int kRows = 3;
// Tied to the sizes given to makeCellView: 19 columns of 143 make its width of 2717, 3 rows of 198
// its height of 594.
constexpr float kColumnPitch = 143;
constexpr float kRowPitch = 198;

}  // namespace

BookPopup* BookPopup::create() { return eng::createObject<BookPopup>(); }

BookPopup::BookPopup() : closeButton(nullptr), menu(nullptr), titleLabel(nullptr), scrollBar(nullptr) {}

BookPopup::~BookPopup() = default;

bool BookPopup::init() {
  if (!LayerPopup::init()) return false;
  // The title holds no count (the entry's one integer is 0).
  const std::string title = TableFormat::with(DataGameSetup::sharedDataGameSetup()->getString(kTitleText), {0LL});
  titleLabel = PopupKit::label(title, 22, {400, 24}, eng::TextHAlignment::Center, eng::TextVAlignment::Top,
                               eng::Color4B(255, 255, 255, 255), {0, 0}, {127, 739});
  makeCellView({2717, 594}, {430, 594}, eng::ScrollView::Direction::Horizontal, {105, 139});
  // Three to a column from the top down, columns left to right; 19 columns of room for 18.
  for (int i = 0; i < kMonsters; ++i) {
    // Monsters count from 1, i from 0. A cell that is null leaves its place empty, because
    // positions come from i and the later cells do not move up.
    MonsterBookView* cell = addCell(i + 1);
    if (!cell) continue;
    cell->setAnchorPoint({0, 0});
    // y grows upwards, so the row is turned round: i = 4 is column 1, middle row, at (143, 198),
    // and i = 3 above it is at (143, 396).
    cell->setPosition({kColumnPitch * static_cast<float>(i / kRows), kRowPitch * static_cast<float>(2 - i % kRows)});
  }
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 771}, this, &BookPopup::onClose);
  menu = eng::Menu::create({closeButton});
  menu->setPosition({0, 0});

  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("UI_dic_box_001.png", {70, 780}), 0);
  contentLayer->addChild(titleLabel, 0);
  contentLayer->addChild(scrollView, 0);
  contentLayer->addChild(menu, 1);
  scrollBar = ScrollBar::creatScrollbar(scrollView, 4);
  return true;
}

void BookPopup::update(float) {}

void BookPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
