// The battle tutorial's battlefield: the battlefield with four fixed waves of monster 1 and a
// boss the script brings, with no mission (nothing is won or lost: a monster on the fence line
// only halts the field's step while no player missile flies), missiles that also hit monsters on
// the fence line, and a fixed background. While the stage-tutorial flag is set the monsters
// address this layer.
#pragma once

#include "Battle/BattleLayer.h"

class TBattleLayer : public BattleLayer {
 public:
  // The boss of the script's boss step, its lane and its row below the spawn line.
  static constexpr int kBossMonster = 55;
  static constexpr int kBossLane = 3;
  static constexpr int kBossSpawnTurn = -10;

  // The tutorial battlefield, made on first use (autoreleased; the pointer does not hold it).
  static TBattleLayer* sharedTBattleLayer();
  // Forgets the battlefield (taking it off its parent); its destruction also clears the pointer.
  static void Delete();
  TBattleLayer();
  ~TBattleLayer() override;
  // Empty lists, so that a monster asking before the set-up finds nothing.
  bool init() override;

  // The tutorial's rows: four monsters of number 1 at each of turns 1, 7, 13 and 19.
  void setTutorialStageInfo();
  // Does nothing.
  void setTutorial() {}
  // Appends the boss row (a spawn turn that never comes) and places the boss at once.
  void setBossMonster();

 protected:
  // The tutorial's own rows (none before setTutorialStageInfo); no mission.
  void loadSpawnRows() override;

 private:
  eng::Ptr<eng::ObjectArray> tutorialRows;
};
