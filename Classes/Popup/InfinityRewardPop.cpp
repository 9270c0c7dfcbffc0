#include "Popup/InfinityRewardPop.h"

#include <string>

#include "Data/UserData.h"
#include "eng/text_label.h"

void InfinityRewardPop::setRewardData(int coins, int score) {
  reward = coins;
  caption->setText("WEEKLY REWARD\n" + std::to_string(coins) + " coins for " + std::to_string(score));
}

void InfinityRewardPop::onClose(eng::Object* sender) {
  UserData* user = UserData::getInstance();
  user->setcoin(user->getcoin() + reward);
  reward = 0;
  MinimalPopup::onClose(sender);
  removeFromParent(true);
}
