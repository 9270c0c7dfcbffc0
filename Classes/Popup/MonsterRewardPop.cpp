/*
 * Shows the pending kill rewards as cells and turns them into coins in two phases, both run by
 * update and told apart by accepted. The count drains the user's reward list into total and then
 * works out step; the payment moves total into the coins by that step. The button stays disabled
 * until the count is over, so payment cannot start without a step.
 */
#include "Popup/MonsterRewardPop.h"

#include <string>

#include "Data/UserData.h"
#include "Data/killRewardData.h"
#include "Popup/PopupKit.h"
#include "UI/MonsterBookView.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "Utils/NumberText.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"

namespace {

// Cells four to a row, the first row on top; the view shows the first two rows.
constexpr int kColumns = 4;
constexpr float kColumnPitch = 81;
constexpr float kRowPitch = 101;
constexpr float kPopInSeconds = 0.5f;

}  // namespace

MonsterRewardPop* MonsterRewardPop::create() { return eng::createObject<MonsterRewardPop>(); }

MonsterRewardPop::MonsterRewardPop()
    : accepted(false), total(0), step(0), acceptButton(nullptr), menu(nullptr), counterLabel(nullptr) {}

MonsterRewardPop::~MonsterRewardPop() = default;

bool MonsterRewardPop::init() {
  if (!LayerPopup::init()) return false;
  contentLayer->addChild(PopupKit::imageAt("Map/killreward.png", {27, 63}), 0);
  counterLabel = PopupKit::label("0", 25, {400, 30}, eng::TextHAlignment::Right, eng::TextVAlignment::Top,
                                 eng::Color4B(0, 0, 0, 255), {0, 0}, {0, 245});
  contentLayer->addChild(counterLabel, 0);

  // The view is made before the cells, because addCell puts each one on the layer created here.
  makeCellView({1134, 350}, {400, 350}, eng::ScrollView::Direction::Vertical, {125, 290});
  eng::ObjectArray* rewards = UserData::getInstance()->getMonsterKillReward();
  for (std::size_t i = 0; rewards && i < rewards->count(); ++i) {
    const killRewardData* reward = rewards->atAs<killRewardData>(i);
    MonsterBookView* cell = reward ? addCell(reward->monsterNo) : nullptr;
    if (!cell) continue;
    const int n = static_cast<int>(i);
    const float c = static_cast<float>(n % kColumns);
    // Integer division gives the row: n = 5 is column 1, row 0, and n = 8 starts row -1, below the
    // visible part.
    const float r = static_cast<float>(1 - n / kColumns);
    // Sized and placed alike: at scale 0.6 about its middle a cell lands 97.2 across and 121.2
    // down from the next.
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setContentSize({kColumnPitch * c, kRowPitch * r});
    cell->setPosition({kColumnPitch * c, kRowPitch * r});
    cell->setAction(kPopInSeconds * static_cast<float>(n));
  }
  contentLayer->addChild(scrollView, 0);

  acceptButton =
      PopupKit::button("UI_ACCEPT_001.png", "UI_ACCEPT_002.png", {240, 125}, this, &MonsterRewardPop::onClose);
  acceptButton->setEnabled(false);
  menu = eng::Menu::create({acceptButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  schedule(&MonsterRewardPop::update, kCountSeconds);
  return true;
}

void MonsterRewardPop::onClose(eng::Object*) {
  UiSound::playButton();
  accepted = true;
  schedule(&MonsterRewardPop::update, 0);
}

void MonsterRewardPop::update(float) {
  UserData* user = UserData::getInstance();
  if (!accepted) {
    eng::ObjectArray* rewards = user->getMonsterKillReward();
    if (rewards && rewards->count() > 0) {
      if (const auto* reward = rewards->atAs<killRewardData>(0)) total += reward->coins;
      counterLabel->setText(std::to_string(total));
      // A counted reward leaves the list, a null one too, so the tick after the last finds it
      // empty and ends the count.
      rewards->removeAt(0);
      return;
    }
    unschedule(&MonsterRewardPop::update);
    // A step is two percent of the total, cut to a whole number: 149 gives 2. A total of 40 gives
    // 0 and is paid in one step instead.
    step = NumberText::truncate(static_cast<float>(total) * 0.02f);
    if (step == 0) step = total;
    acceptButton->setEnabled(true);
    return;
  }
  // With 149 and step 2, 75 steps pay 150 and leave -1, which the next frame takes back from the
  // coins.
  if (total >= 1) {
    total -= step;
    user->setcoin(user->getcoin() + step);
  } else if (total < 0) {
    // The last step overshot: the surplus is taken back.
    user->setcoin(user->getcoin() + total);
    total = 0;
  } else {
    // Hiding removes the popup from its parent, so nothing here may use it afterwards.
    setShow(false);
  }
}
