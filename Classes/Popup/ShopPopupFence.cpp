// The shop's fence tab: the seven fences with their levels, the selected one's hit points now and
// after the upgrade, its cost, and the upgrade for coins (reported as request 19).
#include <json/value.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Popup/PopupKit.h"
#include "Popup/ShopPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// String-table entries: the hit points (one integer), the short-coins question.
constexpr int kHpText = 12;
constexpr int kShortCoinsText = 39;
// Frame of a fence's level in the big picture ("100": past the top) and on its button.
constexpr int kPastTopPicture = 100;
const eng::Color4B kBrown(59, 35, 13, 255);
const eng::Color4B kWhite(255, 255, 255, 255);
constexpr eng::Vec2 kFenceImageCorner{142, 336};
constexpr eng::Vec2 kNextImageCorner{389, 336};

// The pattern must hold exactly one int conversion. With "ui_fence_big_%03d.png", level 5 gives
// "ui_fence_big_005.png"; a name longer than 63 characters would be cut.
std::string frameOf(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

eng::Sprite* fenceButtonImage(int level) {
  return eng::Sprite::createWithSpriteFrameName(frameOf("ui_fence_small_%03d.png", level));
}

// Levels count from 1 and table rows from 0, so level 3 reads row 2.
const Json::Value& fenceRow(int level) {
  return TableLookup::row(DataGameSetup::sharedDataGameSetup()->fenceData, level - 1);
}

std::string hpText(int hp) {
  return TableFormat::withInt(DataGameSetup::sharedDataGameSetup()->getString(kHpText), hp);
}

// The sprite shows the big fence frame n with its lower-left corner on corner (centre anchor).
void showBigFence(eng::Sprite* sprite, int n, eng::Vec2 corner) {
  // The frame is set before the size is read, because the position depends on the size of the new
  // picture. A 120 x 80 frame for corner (142, 336) is centred at (202, 376).
  sprite->setSpriteFrame(frameOf("ui_fence_big_%03d.png", n));
  const eng::Size size = sprite->contentSize();
  sprite->setPosition(corner + eng::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

// The fence tab reads levels through here rather than from UserData, so table lookups, costs and
// upgrades all work from the same corrected level.
int ShopPopup::fenceLevel(int fence) {
  const int stored = UserData::getInstance()->getWallLevel(fence);
  const int level = DataGameSetup::sharedDataGameSetup()->getFenceTableLevel(stored);
  if (level != stored)
    eng::log("ShopPopup: fence %d level %d is outside the fence table; read as %d", fence, stored, level);
  return level;
}

// The caller must have set showKind to the fence tab, or the updateData call near the end would
// refresh another tab and leave the buttons without images and tags.
void ShopPopup::createFenceLayer() {
  if (!fenceLayer) {
    eng::log("createFenceLayer");
    fenceLayer = eng::Layer::create();
    fenceLayer->setPosition({0, 0});
    eng::Sprite* box = PopupKit::frameAt("ui_shop_box_001.png", {82, 234});
    checkMark = PopupKit::frameAt("ui_button_check_003.png", {kFenceSelectX[0], 525});
    checkMark->setVisible(false);
    fenceCoinLabel = PopupKit::label("", 28, {142, 33}, eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                                     kBrown, {0, 0}, {141, 640});
    std::vector<eng::MenuItem*> items;
    for (int fence = 0; fence < kFences; ++fence) {
      // The images, place and tag come with setFenceImg.
      fenceButtons[fence] = MyMenuItemSprite::create(eng::Sprite::create(), nullptr, eng::Sprite::create(), this,
                                                     &ShopPopup::onFenceSelect);
      items.push_back(fenceButtons[fence]);
    }
    upgradeButton = PopupKit::button("ui_button_shop_upgrade_001.png", "ui_button_shop_upgrade_002.png", {214, 136},
                                     this, &ShopPopup::onFenceUpgrade, "ui_button_shop_upgrade_002.png");
    // Tag -1 means that no fence is selected; onFenceUpgrade returns on it.
    upgradeButton->setTag(-1);
    upgradeButton->setEnabled(false);
    items.push_back(upgradeButton);
    eng::Menu* menu = eng::Menu::create(items);
    menu->setPosition({0, 0});
    costLabel = PopupKit::label("", 28, {120, 30}, eng::TextHAlignment::Center, eng::TextVAlignment::Center, kBrown,
                                {0, 0}, {265, 266});
    hpLabel = PopupKit::label(hpText(0), 20, {137, 23}, eng::TextHAlignment::Left, eng::TextVAlignment::Center, kWhite,
                              {0, 0}, {128, 443});
    nextHpLabel = PopupKit::label(hpText(0), 20, {137, 23}, eng::TextHAlignment::Left, eng::TextVAlignment::Top, kWhite,
                                  {0, 0}, {375, 443});
    fenceImage = eng::Sprite::create();
    // A provisional place: the sprite has no frame yet, and showBigFence positions it again from
    // the frame's size.
    fenceImage->setPosition(kFenceImageCorner);
    nextFenceImage = eng::Sprite::create();
    nextFenceImage->setPosition(kNextImageCorner);
    for (eng::Node* child : std::initializer_list<eng::Node*>{box, fenceCoinLabel, costLabel, hpLabel, fenceImage,
                                                              nextHpLabel, nextFenceImage, menu, checkMark})
      fenceLayer->addChild(child);
    contentLayer->addChild(fenceLayer, 0);
  }
  updateData();
  fenceLayer->setVisible(true);
}

// Run on every refresh, since an upgrade changes a button's picture. The tag set here is what
// onFenceSelect reads to learn which fence was tapped.
void ShopPopup::setFenceImg() {
  if (!fenceLayer) return;
  for (int fence = 0; fence < kFences; ++fence) {
    MyMenuItemSprite* button = fenceButtons[fence];
    const int level = fenceLevel(fence);
    button->setNormalImage(fenceButtonImage(level));
    // A second sprite is made because a node can have only one parent, so the normal image cannot
    // serve here too.
    button->setDisabledImage(fenceButtonImage(level));
    button->setPositionCenter({kFenceImageX[fence], 513});
    button->setTag(fence);
  }
}

void ShopPopup::onFenceSelect(eng::Object* sender) {
  eng::log("onFenceSelect");
  UiSound::playButton();
  auto* button = dynamic_cast<eng::Node*>(sender);
  if (button) setFenceSelect(button->tag());
}

// Fills the whole display for one fence and leaves upgradeCost and the upgrade button's tag ready
// for onFenceUpgrade. An index outside 0-6 changes nothing.
void ShopPopup::setFenceSelect(int fence) {
  if (!fenceLayer || fence < 0 || fence >= kFences) return;
  checkMark->setPosition({kFenceSelectX[fence], 525});
  const int level = fenceLevel(fence);
  const Json::Value& row = fenceRow(level);
  // The next level's hit points need its row: a fence at the top (or at the table's end) stays.
  const int top = DataGameSetup::sharedDataGameSetup()->getFenceTableLevel(kTopFenceLevel);
  // With a table that reaches level 6, a fence at level 5 can still be upgraded and one at level 6
  // falls through to the top display.
  if (level < top) {
    checkMark->setVisible(true);
    showBigFence(fenceImage, level, kFenceImageCorner);
    showBigFence(nextFenceImage, level + 1, kNextImageCorner);
    const int gold = TableLookup::intOf(row, "DATAFENCE_GOLD");
    const int step = TableLookup::intOf(row, "DATAFENCE_UPGRADE");
    // Counts the fences above this one; the fence itself never counts, as its level is not greater
    // than its own.
    int higher = 0;
    for (int other = 0; other < kFences; ++other)
      if (fenceLevel(other) > level) ++higher;
    // Each higher fence adds one step to the price. For a fence at level 2 with the others at 3,
    // 3, 4, 1, 2 and 2, higher is 3, so gold 1000 and step 200 cost 1600.
    upgradeCost = gold + step * higher;
    costLabel->setText(PopupKit::grouped(upgradeCost));
    hpLabel->setText(hpText(TableLookup::intOf(row, "DATAFENCE_HP")));
    nextHpLabel->setText(hpText(TableLookup::intOf(fenceRow(level + 1), "DATAFENCE_HP")));
    upgradeButton->setEnabled(true);
    upgradeButton->setTag(fence);
    return;
  }
  // Must come first: it hides the check mark and resets the hit point labels, which the lines
  // below then set for the top level.
  initFenceData();
  checkMark->setVisible(true);
  showBigFence(fenceImage, level, kFenceImageCorner);
  hpLabel->setText(hpText(TableLookup::intOf(row, "DATAFENCE_HP")));
  nextHpLabel->setText("???");
  showBigFence(nextFenceImage, kPastTopPicture, kNextImageCorner);
}

// The cost is cleared even when the layer has not been built; the rest needs its nodes.
void ShopPopup::initFenceData() {
  upgradeCost = 0;
  if (!fenceLayer) return;
  upgradeButton->setEnabled(false);
  upgradeButton->setTag(-1);
  checkMark->setVisible(false);
  costLabel->setText("");
  hpLabel->setText(hpText(0));
  nextHpLabel->setText(hpText(0));
}

// Relies on the last setFenceSelect for both the tag and the cost. Having exactly the cost is
// enough: 1600 coins pay for 1600.
void ShopPopup::onFenceUpgrade(eng::Object* sender) {
  UiSound::playButton();
  auto* button = dynamic_cast<eng::Node*>(sender);
  chosenFence = button ? button->tag() : -1;
  if (chosenFence < 0) return;
  if (UserData::getInstance()->getcoin() >= upgradeCost) {
    requestUpgradeFence();
    return;
  }
  messageDialog->setText(DataGameSetup::sharedDataGameSetup()->getString(kShortCoinsText).c_str());
  // On confirmation onPopupNextAction sees this tag and opens the coin tab.
  messageDialog->setTag(kShortCoinsTag);
  messageDialog->setOkButton(true);
  messageDialog->setShow(true, true);
}

void ShopPopup::requestUpgradeFence() {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", UserData::getInstance()->getUserID()->c_str());
  server->setClientDataWithID("fence_seq", std::to_string(chosenFence).c_str());
  // The grade sent is the level after the upgrade: fence 3 at level 2 sends fence_seq "3" and
  // fence_grade "3".
  server->setClientDataWithID("fence_grade", std::to_string(fenceLevel(chosenFence) + 1).c_str());
  server->setClientDataWithID("upgrade_payment", std::to_string(upgradeCost).c_str());
  // Sent last, once all four values are set; the report comes back through reciveGameServer, where
  // receiveUpgradeFence pays and raises the level.
  server->requestSeverWithID(kUpgradeFenceRequest, this);
}

void ShopPopup::receiveUpgradeFence() {
  if (chosenFence < 0 || chosenFence >= kFences) return;
  UserData* user = UserData::getInstance();
  // Must run before initFenceData, which sets upgradeCost to 0. With 5000 coins and a cost of
  // 1600, 3400 remain.
  user->setcoin(user->getcoin() - upgradeCost);
  user->setWallLevel(chosenFence, fenceLevel(chosenFence) + 1);
  updateData();
  initFenceData();
  refreshMapInfo();
  // The tag equals the fence's index, set by setFenceImg. Selecting again shows the new level and
  // works out the next cost, or the top display if that was the last step.
  setFenceSelect(fenceButtons[chosenFence]->tag());
}
