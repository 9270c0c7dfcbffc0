// The battlefield above the board: seven lanes from the spawn line down to the fence line. It
// reads the battle's spawn rows, places the monsters and fences, makes every missile, monster and
// shot, and in its per-frame step decides the end of the battle, carries the hits, steps and
// removes the objects, counts the kills and spawns the rows whose turn has come.
#pragma once

#include <json/value.h>

#include "Battle/MissileObjectDelegate.h"
#include "UI/GameLayer.h"
#include "eng/ptr.h"

namespace eng {
class ObjectArray;
class Sprite;
}  // namespace eng

class DataEnemy;
class EnemyMissileObject;
class EnemyObject;
class GameObject;
class MissileObject;
class WallObject;

// A grid cell (lane, row).
struct BattleCell {
  int lane;
  int row;
};

// What the battle's battlefield and its tutorial twin differ in.
struct BattleLayerSettings {
  // Background frame; null: "game_stage_bg_%03d_002.png" of the stage.
  const char* backgroundFrame = nullptr;
  // A won or lost mission ends the battle through the scene. Without, nothing ends: while no
  // player missile flies and a monster stands on the fence line, the step stops short.
  bool endsBattle = true;
  // Player missiles and splashes also hit monsters standing on the fence line.
  bool hitsFenceLine = false;
};

class BattleLayer : public GameLayer, private MissileObjectDelegate {
 public:
  // ---- Battle geometry (design points) ----
  static constexpr int kLanes = 7;
  // Row of the fence line; a monster at or past it loses the battle.
  static constexpr int kFenceRow = 22;
  static constexpr float kSpawnY = 870;
  static constexpr float kFenceY = 408;
  static constexpr float kRowHeight = 21;
  // x of lane 0..6.
  static float laneX(int lane) { return 58.0f + 75.0f * static_cast<float>(lane); }
  // y of field row r.
  static float rowY(int row) { return kSpawnY - kRowHeight * static_cast<float>(row); }
  // y of board row r (the lower-left corner of its cell).
  static float boardY(int row) { return 10.0f + 75.0f * static_cast<float>(row); }
  // Start y of a monster shot from row r (integer arithmetic, as the shots are placed).
  static int shotY(int row) { return 870 - (475 * row) / 22; }

  // The battlefield, made on first use (autoreleased; the pointer does not hold it).
  static BattleLayer* sharedBattleLayer();
  // Forgets the battlefield (taking it off its parent); its destruction also clears the pointer.
  static void Delete();
  BattleLayer();
  explicit BattleLayer(const BattleLayerSettings& settings);
  ~BattleLayer() override;
  bool init() override;

  // The set-up: rows, background, pre-start monsters, fences, star scores.
  void initData();
  void setStageInfo();
  void setChallengeInfo();
  void createObjs();
  void setObjs();
  void addObjs();
  void createEnemyBefore();
  void createWall(int level, int lane);
  // The three star scores from the rows' monsters (single precision).
  void setAchiveScore();

  // ---- Objects ----
  // A player missile at board cell (lane, row); first has no effect.
  void createMissile(int lane, int row, int kind, int type, bool first);
  // A splash sub-missile at field cell (lane, row); count gives it a running number.
  void createSubMissile(int lane, int row, int kind, int type, bool count);
  // A monster shot from (lane, row).
  void createEnemyMissile(int lane, int row, int kind, int size, int attack, DataEnemy* shooter);
  // A monster spawned during play at the spawn line (or the nearest free cell).
  void createEnemy(int number, int lane, bool boss);
  // A monster standing -spawnTurn rows down the field before the start.
  void createEnemy(int number, int lane, int spawnTurn, bool boss);

  // ---- Questions and services ----
  // 0 free, 1 another monster covers (lane, row), 2 a standing fence other than asker is there.
  int checkFrontObject(GameObject* asker, int lane, int row);
  // The first free cell of the search rings around (lane, row).
  BattleCell getFreeSpaceObject(GameObject* monster, int lane, int row);
  // Heals the monster with the lowest hit-point percentage below 100.
  void healEnemy(int amount);
  // A rocket up the lane from the board's bottom row.
  void fireRocket(int lane);
  // Fence of the lane, or null (stages without fences).
  WallObject* getWallObj(int lane) const;
  eng::ObjectArray* getEnemyData() const { return enemies.get(); }
  void checkItem();
  void checkMissileItem();
  // Takes every player missile off the layer (they stay listed).
  void removeMissile();
  void setKillMonster() {}
  // Win and loss tests of the battle's mission.
  bool checkGameMission();
  bool checkGameFail();
  EnemyObject* getEnemy(int lane, int row) const;
  void attackEnemy(int lane, int row, MissileObject* missile);
  // Per-frame step (seconds).
  void update(float dt) override;

  // ---- Read-outs ----
  int getMissionType() const { return missionType; }
  int getRowCount() const { return rowCount; }
  int getKills() const { return kills; }
  float getBossHp() const { return bossHp; }
  bool isBossMade() const { return bossMade; }
  int getTurnLimit() const { return turnLimit; }
  int getTimeLimit() const { return timeLimit; }
  float getElapsed() const { return elapsed; }
  int getLastTurn() const { return lastTurn; }
  eng::ObjectArray* getMissiles() const { return missiles.get(); }
  eng::ObjectArray* getSubMissiles() const { return subMissiles.get(); }
  eng::ObjectArray* getWalls() const { return walls.get(); }
  eng::ObjectArray* getEnemyMissiles() const { return enemyMissiles.get(); }
  eng::ObjectArray* getSpawnRows() const { return spawnRows.get(); }

 protected:
  // The set-up's spawn rows: the infinity list in infinity mode, else the stage's.
  virtual void loadSpawnRows();
  // Keeps rows as the spawn rows (null: none), leaving the mission, limits and counters as they
  // are.
  void keepSpawnRows(eng::ObjectArray* rows);
  // Five new empty object lists (and the step's removal list).
  void initLists();

 private:
  // Keeps rows as the spawn rows and takes the mission, limits and counters from them.
  void takeSpawnRows(eng::ObjectArray* rows);
  void onMakeSubMissile(MissileObject* missile, int lane, int row, int kind) override;
  // Json row of monster number n (null outside the table).
  static const Json::Value& enemyRow(int number);
  // Draws a permutation of the seven lanes from lrand48.
  void drawLanes(int lanes[kLanes]) const;
  bool coversCell(const EnemyObject* other, const GameObject* asker, int lane, int row) const;
  // Whether missiles pass this monster by (it stands on the fence line).
  bool spares(const EnemyObject* monster) const;
  void hitMonsters();
  // Hit points of the last boss on the field (otherwise when there is none).
  float lastBossHp(float otherwise) const;
  void hitWithSubMissiles();
  void hitFences();
  void stepObjects(float dt);
  void spawnEnemies(int turn);
  void endBattle(bool win);

  BattleLayerSettings settings;
  int missionType;
  int rowCount;
  int kills;
  float bossHp;
  bool bossMade;  // a boss monster has been made in this battle
  int turnLimit;
  int timeLimit;
  float elapsed;
  int lastTurn;
  int enemyCount;
  int missileCount;
  int enemyMissileCount;
  eng::Sprite* background;
  eng::Ptr<eng::ObjectArray> spawnRows;
  eng::Ptr<eng::ObjectArray> missiles;
  eng::Ptr<eng::ObjectArray> subMissiles;
  eng::Ptr<eng::ObjectArray> walls;
  eng::Ptr<eng::ObjectArray> enemies;
  eng::Ptr<eng::ObjectArray> enemyMissiles;
  eng::Ptr<eng::ObjectArray> removals;  // the step's temporary list
};
