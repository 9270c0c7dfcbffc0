/*
 * Announces a new level and the attack gained with it. setLevel fills both labels from the attack
 * table, setShow(true) plays the entrance and the sound, and the OK button updates the hearts
 * before it closes the popup. Setting the level and showing the popup are separate calls, and
 * until setLevel runs both labels read 0.
 */
#include "Popup/LevelUpPopup.h"

#include <algorithm>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/bitmap_label.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// Attack of attack-table row, the row held within the table.
int attackOfRow(int row) {
  const Json::Value& table = DataGameSetup::sharedDataGameSetup()->atkData;
  // A table that is not an array counts as empty and yields an attack of 0.
  const int rows = table.isArray() ? static_cast<int>(table.size()) : 0;
  // This return must stay ahead of the clamp: with no rows the upper bound would be -1, below the
  // lower bound, which std::clamp does not allow.
  if (rows == 0) return 0;
  return TableLookup::intOf(TableLookup::row(table, std::clamp(row, 0, rows - 1)), "USER_DATA_ATK");
}

}  // namespace

LevelUpPopup* LevelUpPopup::create() { return eng::createObject<LevelUpPopup>(); }

LevelUpPopup::LevelUpPopup()
    : okButton(nullptr), menu(nullptr), poppingImage(nullptr), levelLabel(nullptr), attackLabel(nullptr) {}

LevelUpPopup::~LevelUpPopup() = default;

bool LevelUpPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  contentLayer->addChild(PopupKit::frameAt("ui_lvup_box_001.png", {48, 208}));
  eng::Sprite* turning = PopupKit::frameCentredAt("ui_lvup_box_002.png", {116, 291});
  // Half a turn every 3 seconds, repeated without end, makes a full turn every 6 seconds.
  turning->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0f, 180)));
  contentLayer->addChild(turning);
  contentLayer->addChild(PopupKit::frameAt("ui_lvup_box_003.png", {241, 486}));
  contentLayer->addChild(PopupKit::frameAt("ui_lvup_box_004.png", {118, 312}));
  contentLayer->addChild(PopupKit::frameAt("ui_lvup_box_005.png", {333, 312}));
  poppingImage = PopupKit::frameCentredAt("ui_lvup_box_006.png", {12, 366});
  contentLayer->addChild(poppingImage);
  levelLabel = PopupKit::bitmapLabel("0", "fonts/font_ui_004.fnt", eng::TextHAlignment::Left, {0.5f, 0.5f}, {315, 451});
  PopupKit::add(contentLayer, levelLabel);
  attackLabel =
      PopupKit::bitmapLabel("0", "fonts/font_ui_005.fnt", eng::TextHAlignment::Left, {0.5f, 0.5f}, {257, 339});
  PopupKit::add(contentLayer, attackLabel);
  okButton =
      PopupKit::button("ui_button_lvup_001.png", "ui_button_lvup_002.png", {244, 248}, this, &LevelUpPopup::onClose);
  menu = eng::Menu::create({okButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  return true;
}

// Level n is row n - 1, so level 10 shows row 9 minus row 8. Past the end both rows clamp to the
// last one: in a table of 50 rows, level 60 shows a gain of 0.
void LevelUpPopup::setLevel(int level) {
  PopupKit::setText(levelLabel, std::to_string(level));
  // Rows before the table's start read its first row (a level below 2 has no step before it).
  PopupKit::setText(attackLabel, std::to_string(attackOfRow(level - 1) - attackOfRow(level - 2)));
}

void LevelUpPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return;
  // Reset at each showing, because the action leaves the image at full size and a second showing
  // would otherwise have nothing to grow.
  poppingImage->setScale(0.5f);
  poppingImage->runAction(eng::ScaleTo::create(0.7f, 1.0f));
  if (UserData::getInstance()->getisSoundEffect()) eng::Audio::instance().playEffect("Sound/game_se_lvup_001.mp3");
}

void LevelUpPopup::onClose(eng::Object*) {
  // Tied to the button alone: hiding the popup through setShow(false) does not update the hearts.
  ManagerHeart::sharedManagerHeart()->setHeartMax();
  UiSound::playButton();
  setShow(false);
}
