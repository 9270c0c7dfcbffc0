// The weekly infinity reward, in its first form (Popup/MinimalPanel.h) until its screen is built:
// the week's coins are paid when it closes, and it removes itself.
#pragma once

#include "Popup/MinimalPanel.h"

class InfinityRewardPop : public MinimalPopup<InfinityRewardPop> {
 public:
  static constexpr const char* kCaption = "WEEKLY REWARD";
  // The reward in coins and the best score it is for.
  void setRewardData(int coins, int score);
  int getReward() const { return reward; }
  void onClose(eng::Object* sender) override;

 private:
  int reward = 0;
};
