// The battle tutorial's battlefield, as far as a monster addresses it while the stage-tutorial
// flag is set: the cell test, the heal and the shot. The tutorial's script comes with the
// tutorials.
#pragma once

#include "UI/GameLayer.h"
#include "eng/ptr.h"

namespace eng {
class ObjectArray;
}

class DataEnemy;
class GameObject;

class TBattleLayer : public GameLayer {
 public:
  // The tutorial battlefield, made on first use (autoreleased; the pointer does not hold it).
  static TBattleLayer* sharedTBattleLayer();
  TBattleLayer();
  ~TBattleLayer() override;
  // Empty lists of monsters, fences and shots.
  bool init() override;

  // 2 when a standing fence is on (lane, row); else 1 when another of its monsters covers it
  // (a size-2 monster by its second lane too); else 0.
  int checkFrontObject(GameObject* self, int lane, int row);
  // Heals its monster with the lowest hit-point percentage below 100 (the first on ties).
  void healEnemy(int amount);
  // A monster shot from (lane, row), numbered by its running shot count.
  void createEnemyMissile(int lane, int row, int kind, int size, int attack, DataEnemy* shooter);

  eng::ObjectArray* getEnemies() const { return enemies.get(); }
  eng::ObjectArray* getWalls() const { return walls.get(); }
  eng::ObjectArray* getEnemyMissiles() const { return enemyMissiles.get(); }

 private:
  eng::Ptr<eng::ObjectArray> enemies;
  eng::Ptr<eng::ObjectArray> walls;
  eng::Ptr<eng::ObjectArray> enemyMissiles;
  int enemyMissileCount;
};
