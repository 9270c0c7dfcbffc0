// The game in progress: stage, turn and combo counters. (Only the values the board and the
// battle scene's board side use; the full tables and state come with the data layer.)
#pragma once

#include "eng/object.h"

class DataGameSetup : public eng::Object {
 public:
  // The one instance, made on first use.
  static DataGameSetup* sharedDataGameSetup();
  DataGameSetup();
  ~DataGameSetup() override;
  // Sets the game-in-progress values to their defaults.
  bool init();

  // Stage to play or being played, 1 to 160.
  int getSTAGE_NUMBER() const { return STAGE_NUMBER; }
  void setSTAGE_NUMBER(int value) { STAGE_NUMBER = value; }
  // Turn counter of the battle.
  int getCURRENT_TURN() const { return CURRENT_TURN; }
  void setCURRENT_TURN(int value) { CURRENT_TURN = value; }
  // Groups fired in the running attack chain.
  int getCURRENT_COMBO() const { return CURRENT_COMBO; }
  void setCURRENT_COMBO(int value) { CURRENT_COMBO = value; }

 private:
  int STAGE_NUMBER;
  int CURRENT_TURN;
  int CURRENT_COMBO;
};
