// Conservative proof that a stage can be won: the player is a single damage source of R hit points
// per turn that always works on the monster whose deadline comes first (earliest-deadline-first,
// which meets every deadline whenever any order does). A stage is winnable at rate R when every
// monster that matters dies before its deadline:
//   - with fences, before it reaches its range of the fence line, plus, for a monster that attacks
//     the fence (every type but the healer), the turns a level-1 fence (100 hit points) lasts when
//     it shares the fence with one other attacker of its strength: floor(100 / (2 x attack));
//   - without fences (missions 6 and 10), one turn before it would step onto the fence line;
//   - never after the turn limit (missions 4, 5, 6) or after the time limit read as turns of
//     2.0 s each (missions 8, 9, 10; time mode runs a turn every 1.4 s, so this is on the safe side);
//   - in mission 7 only the monsters that would break through before the turn limit matter.
// Monsters are taken to walk their full movement every turn (blocking only slows them), to take no
// hit before they spawn, and to be healed never (healers die before they reach their range).
// The margin of a stage is the player's rate divided by the smallest winning rate, the player's rate
// being kHitsPerTurn missile hits per turn (one fired line of four every two turns with half of its
// missiles hitting) at the attack of the least level a player can have on reaching the stage.
#pragma once

#include <vector>

#include "monster_catalog.h"
#include "stage_row.h"

namespace tablegen {

class WinModel {
 public:
  // Fence hit points assumed for every stage: a new player's level-1 fences.
  static constexpr int kFenceHp = 100;
  // Missile hits per turn of the player the margin is measured against.
  static constexpr double kHitsPerTurn = 2.0;
  // Seconds one turn is assumed to take in the time missions.
  static constexpr double kSecondsPerTurn = 2.0;

  // Smallest damage per turn with which the stage's rows can all be beaten in time.
  static double smallestWinningRate(const std::vector<StageRow>& rows, const MonsterCatalog& monsters);
  // playerRate / smallestWinningRate.
  static double margin(const std::vector<StageRow>& rows, const MonsterCatalog& monsters, double playerRate);
};

}  // namespace tablegen
