// One spawn row of the stage table, in the column order of the file.
#pragma once

#include "Data/MissionType.h"

namespace tablegen {

struct StageRow {
  int stage = 0;
  int monster = 0;
  int spawnTurn = 0;  // negative: stands -spawnTurn rows down the field before the start
  int mission = MissionType::kKillAll;
  bool boss = false;
  int timeLimit = 0;  // hundreds of seconds (the battle compares the elapsed time with 100 x limit)
  int turnLimit = 0;
  bool crown = false;
};

}  // namespace tablegen
