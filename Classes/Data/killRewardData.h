// One pending kill reward: coins earned when a monster's kill total passed a hundred.
#pragma once

#include "eng/object.h"

class killRewardData : public eng::Object {
 public:
  killRewardData();
  ~killRewardData() override;

  int monsterNo;  // monster number 1..55 (monster table row monsterNo - 1)
  int coins;      // coins to pay for this reward
};
