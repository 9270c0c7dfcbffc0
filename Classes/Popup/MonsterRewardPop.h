// The kill rewards, in their first form (Popup/MinimalPanel.h) until their screen is built: the
// coins of the pending rewards are paid when it closes, and it removes itself.
#pragma once

#include "Popup/MinimalPanel.h"

class MonsterRewardPop : public MinimalPopup<MonsterRewardPop> {
 public:
  static constexpr const char* kCaption = "KILL REWARDS";
  void onClose(eng::Object* sender) override;
};
