// The weekly infinity reward: last week's best infinity score earned coins, which the player takes
// with the one button; the popup then removes itself. The weekly check that opens it keeps the
// reward stored as pending until it is taken, so that no reward is lost to an ended process or a
// map rebuilt under the popup.
#pragma once

#include <ctime>

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;

class InfinityRewardPop : public LayerPopup {
 public:
  // z of the popup on the map interface layer.
  static constexpr int kZOrder = 23;

  // A new popup (autoreleased); null when it cannot be made.
  static InfinityRewardPop* create();
  InfinityRewardPop();
  ~InfinityRewardPop() override;
  // The panel image, the two labels and the accept button.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // The reward paid for a week's best infinity score: 10,000 coins from 5,000,000, 5,000 from
  // 1,000,000, 1,000 from 100,000, none (0) below.
  static int rewardForScore(long bestScore);
  // The map interface layer's weekly check, made at each of its builds: first a reward left
  // pending by an earlier build is paid (the week it belongs to is then the stored week and the
  // best score is reset, if they were not yet); then, in a new week that is not begun on a Sunday
  // (local time now), the best infinity score is reset and its reward, if any, stored as pending
  // with the week, and a popup opened for it on layer at z 23. The first check ever only stores
  // the week. Returns the popup opened, or null.
  static InfinityRewardPop* checkWeeklyReward(eng::Node* layer, std::time_t now);
  // The same check at a local time already read.
  static InfinityRewardPop* checkWeeklyReward(eng::Node* layer, const std::tm& local);

  // Stores the reward and shows both numbers with thousands commas.
  void setRewardData(int coins, long bestScore);
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); hiding also removes every child and the popup itself.
  virtual void setShow(bool show);
  // The accept button: the click, the reward added to the coins (and no longer pending), the
  // popup removed.
  void onClose(eng::Object* sender);
  void setShowTouchPriority(int) {}

  int getReward() const { return reward; }
  eng::TextLabel* getCoinLabel() const { return coinLabel; }
  eng::TextLabel* getBestLabel() const { return bestLabel; }
  MyMenuItemSprite* getAcceptButton() const { return acceptButton; }

 private:
  int reward;
  bool pending;  // the reward is the one the weekly check stored as pending
  MyMenuItemSprite* acceptButton;
  eng::Menu* menu;
  eng::TextLabel* bestLabel;
  eng::TextLabel* coinLabel;
};
