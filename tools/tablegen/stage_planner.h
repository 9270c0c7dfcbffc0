// The spawn rows of stages 1 to 160 (the ramp is described in main.cpp).
#pragma once

#include <vector>

#include "monster_catalog.h"
#include "stage_row.h"

namespace tablegen {

// How much a stage is eased from its ramp: turns added between waves, monsters left out.
struct StagePace {
  int extraGap = 0;
  int fewer = 0;
};

class StagePlanner {
 public:
  static constexpr int kStages = 160;

  // Chapter (0 to 7) and place in the chapter (1 to 20) of a stage.
  static int chapterOf(int stage) { return (stage - 1) / 20; }
  static int placeOf(int stage) { return (stage - 1) % 20 + 1; }
  // Mission type of a stage.
  static int missionOf(int stage);
  // The stage's rows (monster numbers, spawn turns, mission, limits, crown) at a pace.
  static std::vector<StageRow> plan(int stage, StagePace pace);
};

}  // namespace tablegen
