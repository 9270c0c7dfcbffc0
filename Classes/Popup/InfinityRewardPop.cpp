#include "Popup/InfinityRewardPop.h"

#include "Data/UserData.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/key_value_store.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

const eng::Color4B kWhite(255, 255, 255, 255);

// Pays a weekly reward that no popup took, finishing the check that stored it.
void payLeftBehind(UserData* user) {
  const int coins = user->getweeklyReward();
  if (coins <= 0) return;
  const int week = user->getweeklyRewardWeek();
  if (user->getoldWeek() != week) {
    // The check stored the reward and ended before the week: the rest of it is done now.
    user->setinfinityScore(0);
    user->setoldWeek(week);
  }
  // The coins and the cleared reward are stored together, so the reward is paid once.
  eng::KeyValueStore::Batch together;
  user->setcoin(user->getcoin() + coins);
  user->setweeklyReward(0, -1);
  eng::log("InfinityRewardPop: the weekly reward of %d coins left pending is paid", coins);
}

}  // namespace

InfinityRewardPop* InfinityRewardPop::create() { return eng::createObject<InfinityRewardPop>(); }

InfinityRewardPop::InfinityRewardPop()
    : reward(0), pending(false), acceptButton(nullptr), menu(nullptr), bestLabel(nullptr), coinLabel(nullptr) {}

InfinityRewardPop::~InfinityRewardPop() = default;

bool InfinityRewardPop::init() {
  if (!LayerPopup::init()) return false;
  contentLayer->addChild(PopupKit::imageAt("Map/infinityreward.png", {27, 63}), 0);
  coinLabel = PopupKit::label("0", 28, {400, 30}, eng::TextHAlignment::Right, eng::TextVAlignment::Top, kWhite, {0, 0},
                              {0, 290});
  contentLayer->addChild(coinLabel, 0);
  bestLabel = PopupKit::label("0", 45, {400, 50}, eng::TextHAlignment::Right, eng::TextVAlignment::Top, kWhite, {0, 0},
                              {20, 385});
  contentLayer->addChild(bestLabel, 0);
  acceptButton =
      PopupKit::button("UI_ACCEPT_001.png", "UI_ACCEPT_002.png", {240, 155}, this, &InfinityRewardPop::onClose);
  menu = eng::Menu::create({acceptButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  return true;
}

void InfinityRewardPop::update(float) {}

int InfinityRewardPop::rewardForScore(long bestScore) {
  if (bestScore >= 5000000) return 10000;
  if (bestScore >= 1000000) return 5000;
  if (bestScore >= 100000) return 1000;
  return 0;
}

InfinityRewardPop* InfinityRewardPop::checkWeeklyReward(eng::Node* layer, std::time_t now) {
  std::tm local{};
  if (!localtime_r(&now, &local)) {
    payLeftBehind(UserData::getInstance());
    eng::log("InfinityRewardPop: the local time cannot be read; no weekly check");
    return nullptr;
  }
  return checkWeeklyReward(layer, local);
}

InfinityRewardPop* InfinityRewardPop::checkWeeklyReward(eng::Node* layer, const std::tm& local) {
  UserData* user = UserData::getInstance();
  payLeftBehind(user);

  const int week = local.tm_yday / 7;
  if (user->getoldWeek() == -1) {
    user->setoldWeek(week);
    return nullptr;
  }
  if (user->getoldWeek() == week || local.tm_wday == 0) return nullptr;

  const long best = user->getinfinityScore();
  const int coins = rewardForScore(best);
  InfinityRewardPop* popup = nullptr;
  // The pending reward, stored with its week in one value, is what makes the check done: an end
  // of the process after it is finished by the next check (payLeftBehind).
  if (coins > 0) user->setweeklyReward(coins, week);
  if (coins > 0 && (popup = create())) {
    popup->pending = true;
    layer->addChild(popup, kZOrder);
    popup->setShow(true);
    popup->setRewardData(coins, best);
  }
  user->setinfinityScore(0);
  user->setoldWeek(week);
  return popup;
}

void InfinityRewardPop::setRewardData(int coins, long bestScore) {
  reward = coins;
  coinLabel->setText(PopupKit::grouped(coins));
  bestLabel->setText(PopupKit::grouped(bestScore));
}

void InfinityRewardPop::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) return;
  removeAllChildren();
  removeFromParent();
}

void InfinityRewardPop::onClose(eng::Object*) {
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  // A reward the check stored is paid while it is still pending, and only once.
  if (!pending || user->getweeklyReward() > 0) {
    eng::KeyValueStore::Batch together;
    user->setcoin(user->getcoin() + reward);
    if (pending) user->setweeklyReward(0, -1);
  }
  setShow(false);
}
