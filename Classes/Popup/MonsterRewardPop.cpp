#include "Popup/MonsterRewardPop.h"

#include "Data/UserData.h"
#include "Data/killRewardData.h"

void MonsterRewardPop::onClose(eng::Object* sender) {
  UserData* user = UserData::getInstance();
  eng::ObjectArray* pending = user->getMonsterKillReward();
  int coins = 0;
  for (eng::Object* entry : *pending)
    if (auto* reward = dynamic_cast<killRewardData*>(entry)) coins += reward->coins;
  pending->removeAll();
  user->setcoin(user->getcoin() + coins);
  MinimalPopup::onClose(sender);
  removeFromParent(true);
}
