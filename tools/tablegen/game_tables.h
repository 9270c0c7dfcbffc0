// Builds the six shipped data tables as JSON texts, with the balance report of the stages.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tablegen {

struct StageBalance {
  int stage = 0;
  int mission = 0;
  int rows = 0;
  int playerLevel = 1;  // the least level a player has on reaching the stage
  int playerAttack = 0;
  double margin = 0;  // see WinModel
  int extraGap = 0;   // turns added between its waves to reach the target margin
  int fewer = 0;      // monsters left out to reach the target margin
};

struct GameTables {
  std::map<std::string, std::string> files;  // file name in resources/Data -> JSON text
  std::vector<StageBalance> balance;         // stages 1 to 160
};

// Every table, deterministically.
GameTables buildGameTables();

}  // namespace tablegen
