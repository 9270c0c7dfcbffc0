// One spawn row of the stage table, in the column order of the file.
#pragma once

namespace tablegen {

struct StageRow {
  int stage = 0;
  int monster = 0;
  int spawnTurn = 0;  // negative: stands -spawnTurn rows down the field before the start
  int mission = 1;
  bool boss = false;
  int timeLimit = 0;  // hundreds of seconds (the battle compares the elapsed time with 100 x limit)
  int turnLimit = 0;
  bool crown = false;
};

// Mission types whose fences the battlefield sets up (all but 3, 6 and 10).
inline bool missionHasFences(int mission) { return mission != 3 && mission != 6 && mission != 10; }
// Mission types won by beating the stage's boss.
inline bool missionIsBoss(int mission) { return mission == 2 || mission == 5 || mission == 9; }

}  // namespace tablegen
