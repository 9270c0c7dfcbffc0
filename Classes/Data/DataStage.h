// One spawn row of a stage (or of the infinity mode).
#pragma once

#include "eng/object.h"

// The eight columns of one row of "Data/data_stage.json", in order. Whoever makes a row sets every
// field; a stage's mission type, limits and crown flag are read from its first row.
class DataStage : public eng::Object {
 public:
  DataStage();

  int stage;        // stage number 1..160 (0 in infinity rows)
  int monsterNo;    // monster number: entry monsterNo - 1 of the monster table
  int spawnTurn;    // turn at which the monster enters; negative: on the field before the start
  int missionType;  // mission type 1..10 (MissionType)
  bool isBoss;      // the row's monster is the stage's boss
  int timeLimit;    // time limit of the stage
  int turnLimit;    // turn limit of the stage
  bool isCrown;     // the stage's map button wears a crown
};
