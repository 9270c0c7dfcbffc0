/*
 * Sets up the board of one battle and keeps its monsters, fences, missiles and enemy shots.
 * initData() has to run before the objects are used: it makes the lists, reads the spawn rows, and
 * from these places the background, the first monsters, the fences and the score thresholds. Each
 * object made here is both a child of the layer, which shows it, and an entry in a list, which the
 * searches walk. Lane and row in a monster's or fence's data, not its screen position, decide
 * which cell it occupies.
 */
#include "Battle/BattleLayer.h"

#include <algorithm>
#include <cstdlib>

#include "Battle/BattleEffect.h"
#include "Battle/DataEnemy.h"
#include "Battle/DataFence.h"
#include "Battle/EnemyMissileObject.h"
#include "Battle/EnemyObject.h"
#include "Battle/GameScene.h"
#include "Battle/MissileObject.h"
#include "Battle/WallObject.h"
#include "Data/DataGameSetup.h"
#include "Data/DataStage.h"
#include "Data/MissionType.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "eng/log.h"
#include "eng/object_array.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"

namespace {
BattleLayer* s_battleLayer = nullptr;
constexpr int kBackgroundZ = -849;
// Stages per background.
constexpr int kStagesPerBackground = 20;

// The cast is unchecked, so T must be the type the list was filled with.
template <class T>
T* itemAt(const eng::ObjectArray* list, std::size_t i) {
  return static_cast<T*>(list->at(i));
}
}  // namespace

BattleLayer* BattleLayer::sharedBattleLayer() {
  if (!s_battleLayer) {
    // The pointer holds no reference: the kit only forgets it.
    eng::forgetAtReset(s_battleLayer);
    // The new layer is autoreleased and the static pointer keeps no reference, so the caller has
    // to add it to a parent before the pool is drained; otherwise it is destroyed and the next
    // call makes another.
    auto* layer = new BattleLayer();
    // Stored before init(), so that a call to sharedBattleLayer() from within init() gets this
    // layer and does not make a second one.
    s_battleLayer = layer;
    layer->init();
    layer->autorelease();
  }
  return s_battleLayer;
}

void BattleLayer::Delete() {
  // The pointer never owned a reference; releasing one here would take the parent's.
  BattleLayer* layer = s_battleLayer;
  // Cleared before the removal, so that code running during it no longer finds the departing layer
  // through the pointer.
  s_battleLayer = nullptr;
  if (layer) layer->removeFromParent(true);
}

BattleLayer::BattleLayer() : BattleLayer(BattleLayerSettings{}) {}

BattleLayer::BattleLayer(const BattleLayerSettings& settings)
    : settings(settings),
      missionType(0),
      rowCount(0),
      kills(0),
      bossHp(0),
      bossMade(false),
      turnLimit(0),
      timeLimit(0),
      elapsed(0),
      lastTurn(0),
      enemyCount(0),
      missileCount(0),
      enemyMissileCount(0),
      background(nullptr) {}

BattleLayer::~BattleLayer() {
  // The lists are null until initLists() has run, and a layer can be destroyed before that.
  for (eng::ObjectArray* list : {missiles.get(), subMissiles.get(), walls.get(), enemies.get(), enemyMissiles.get()})
    if (list) list->removeAll();
  spawnRows = nullptr;
  removeAllChildren();
  // After Delete() a newer layer may already be registered while this one was still held
  // elsewhere; its entry must stay.
  if (s_battleLayer == this) s_battleLayer = nullptr;
}

bool BattleLayer::init() { return GameLayer::init(); }

const Json::Value& BattleLayer::enemyRow(int number) {
  // Monster numbers start at 1 and table rows at 0, so monster 1 is row 0.
  return TableLookup::row(DataGameSetup::sharedDataGameSetup()->enemyData, number - 1);
}

// ---- Set-up ------------------------------------------------------------------------------------

void BattleLayer::initData() {
  missionType = rowCount = kills = 0;
  bossHp = 0;
  bossMade = false;
  turnLimit = timeLimit = lastTurn = 0;
  enemyCount = missileCount = enemyMissileCount = 0;
  // Must come before any object is made, because the create methods add to these lists.
  initLists();

  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->CURRENT_KILL_COUNT.fill(0);
  setup->setITEM_MISSILE_X(-1);
  setup->setITEM_MISSILE_Y(-1);
  // An item used after the last battle's end must not act in this one.
  setup->setITEM_WIND(0);
  setup->setITEM_REPAIR_X(-1);

  // Fills spawnRows and missionType, which the steps below read: createEnemyBefore() and
  // setAchiveScore() walk the rows, and the mission type decides whether fences are built.
  loadSpawnRows();

  createObjs();
  setObjs();
  addObjs();
  createEnemyBefore();
  // getWallObj() uses the lane as the index into walls, so the fences are made from lane 0 upwards
  // without gaps.
  if (MissionType::hasFences(missionType))
    for (int lane = 0; lane < kLanes; ++lane) createWall(UserData::getInstance()->getWallLevel(lane), lane);
  setAchiveScore();
}

void BattleLayer::initLists() {
  missiles = eng::ObjectArray::create();
  subMissiles = eng::ObjectArray::create();
  walls = eng::ObjectArray::create();
  enemies = eng::ObjectArray::create();
  enemyMissiles = eng::ObjectArray::create();
  removals = eng::ObjectArray::create();
}

namespace {
// Mission values of a battle from its rows; an absent list becomes an empty one.
eng::ObjectArray* keepRows(eng::ObjectArray* rows, const char* what) {
  // An empty list is logged as well but kept; the result is never null, which takeSpawnRows()
  // relies on.
  if (!rows || rows->empty()) {
    eng::log("BattleLayer::%s no spawn rows; the battle is empty", what);
    if (!rows) rows = eng::ObjectArray::create();
  }
  return rows;
}
}  // namespace

void BattleLayer::loadSpawnRows() {
  if (GameScene::sharedScene()->getInfiniteMode())
    setChallengeInfo();
  else
    setStageInfo();
}

// Swaps the rows and restarts the elapsed time only. Unlike takeSpawnRows() it leaves the mission
// type, the limits, the row count and the kills as they are.
void BattleLayer::keepSpawnRows(eng::ObjectArray* rows) {
  spawnRows = rows ? rows : eng::ObjectArray::create();
  elapsed = 0;
}

void BattleLayer::setStageInfo() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  takeSpawnRows(keepRows(setup->getStageInfo(setup->getSTAGE_NUMBER()), "setStageInfo"));
}

void BattleLayer::setChallengeInfo() {
  takeSpawnRows(keepRows(DataGameSetup::sharedDataGameSetup()->getInfinityInfo(), "setChallengeInfo"));
}

// The first row speaks for the whole battle: its mission type and limits are used, and those of
// later rows are not read here. With no rows the mission is kNone and both limits are 0. rows must
// not be null.
void BattleLayer::takeSpawnRows(eng::ObjectArray* rows) {
  spawnRows = rows;
  const auto* first = static_cast<const DataStage*>(spawnRows->first());
  missionType = first ? first->missionType : MissionType::kNone;
  turnLimit = first ? first->turnLimit : 0;
  timeLimit = first ? first->timeLimit : 0;
  rowCount = static_cast<int>(spawnRows->count());
  kills = 0;
  bossHp = 0;
  elapsed = 0;
}

void BattleLayer::createObjs() {
  const int stage = DataGameSetup::sharedDataGameSetup()->getSTAGE_NUMBER();
  char frame[64];
  // Stages count from 1, hence the subtraction before dividing: stages 1 to 20 give background 1
  // and stage 21 gives (21 - 1) / 20 + 1 = 2, the frame "game_stage_bg_002_002.png". A frame named
  // in the settings takes precedence.
  std::snprintf(frame, sizeof frame, "game_stage_bg_%03d_002.png", (stage - 1) / kStagesPerBackground + 1);
  background = eng::Sprite::createWithSpriteFrameName(settings.backgroundFrame ? settings.backgroundFrame : frame);
}

void BattleLayer::setObjs() {
  background->setAnchorPoint(eng::Vec2(0, 0));
  background->setPosition(0, 0);
}

void BattleLayer::addObjs() { addChild(background, kBackgroundZ); }

// Fills lanes with the numbers 0 to kLanes - 1 in random order. Each number is drawn a slot until
// a free one, still -1, comes up; a free slot always remains, because there are as many slots as
// numbers.
void BattleLayer::drawLanes(int lanes[kLanes]) const {
  std::fill(lanes, lanes + kLanes, -1);
  for (int i = 0; i < kLanes; ++i) {
    int k;
    do {
      k = static_cast<int>(lrand48() % kLanes);
    } while (lanes[k] != -1);
    lanes[k] = i;
  }
}

// Places the monsters whose spawnTurn is negative, which stand on the board before the first turn.
// They take the lanes of one random order in turn, and after kLanes monsters the same order starts
// again. Rows with a spawnTurn of 0 or more are passed over and do not use up a lane.
void BattleLayer::createEnemyBefore() {
  int lanes[kLanes];
  drawLanes(lanes);
  int pos = 0;
  for (std::size_t i = 0; i < spawnRows->count(); ++i) {
    const auto* row = itemAt<DataStage>(spawnRows.get(), i);
    if (row->spawnTurn >= 0) continue;
    createEnemy(row->monsterNo, lanes[pos], row->spawnTurn, row->isBoss);
    pos = (pos + 1) % kLanes;
  }
}

void BattleLayer::createWall(int level, int lane) {
  const Json::Value& table = DataGameSetup::sharedDataGameSetup()->fenceData;
  // A restored backup can hold any level; the fence is built within the table.
  const int used = DataGameSetup::sharedDataGameSetup()->getFenceTableLevel(level);
  if (used != level)
    eng::log("BattleLayer::createWall lane %d level %d is outside the fence table; built as %d", lane, level, used);
  // Fence levels count from 1, so level 1 is row 0 of the table.
  WallObject* wall = WallObject::create(TableLookup::row(table, used - 1));
  wall->setPosition(laneX(lane), kFenceY);
  wall->setPoint(lane, kFenceRow);
  addChild(wall);
  walls->add(wall);
}

// Derives the three star scores from the hit points of all spawn rows, where a class 4 monster
// counts for 70 percent. Monsters of 100 and, in class 4, 110 hit points give a sum of 100 + 77 =
// 177, and so the scores 3681, 4786 and 6258 after cutting the fractions.
void BattleLayer::setAchiveScore() {
  float sum = 0;
  for (std::size_t i = 0; i < spawnRows->count(); ++i) {
    const Json::Value& monster = enemyRow(itemAt<DataStage>(spawnRows.get(), i)->monsterNo);
    const int enemyClass = TableLookup::intOf(monster, "DATAENEMY_CLASS");
    const int hp = TableLookup::intOf(monster, "DATAENEMY_HP");
    sum += enemyClass == 4 ? static_cast<float>(hp) * 0.7f : static_cast<float>(hp);
  }
  // Each product in single precision, in this order, then cut.
  volatile float one = sum * 20.8f;
  volatile float two = (sum * 1.3f) * 20.8f;
  volatile float three = (sum * 1.7f) * 20.8f;
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  // cutToInt32() holds a product too large for 32 bits at INT32_MAX, where a plain cast would be
  // undefined.
  setup->setACHIEVE1_SCORE(BattleEffect::cutToInt32(one));
  setup->setACHIEVE2_SCORE(BattleEffect::cutToInt32(two));
  setup->setACHIEVE3_SCORE(BattleEffect::cutToInt32(three));
}

// ---- Objects -----------------------------------------------------------------------------------

void BattleLayer::createMissile(int lane, int row, int kind, int type, bool) {
  // Missiles, enemy shots and monsters each have their own counter, so a tag tells objects apart
  // only within its kind; the first missile gets tag 1.
  ++missileCount;
  MissileObject* missile = MissileObject::create(Json::Value(0));
  missile->setDelegate(this);
  missile->setMissile(kind, type);
  missile->setPosition(laneX(lane), boardY(row));
  missile->setTag(missileCount);
  missile->update(0);
  addChild(missile);
  missiles->add(missile);
}

void BattleLayer::createSubMissile(int lane, int row, int kind, int type, bool count) {
  // With count false the counter stands still, and the sub-missile shares the tag of the missile
  // counted last. No delegate is set here, unlike in createMissile().
  if (count) ++missileCount;
  MissileObject* missile = MissileObject::create(Json::Value(0));
  missile->setMissile(kind, type);
  missile->setPosition(laneX(lane), rowY(row));
  missile->setTag(missileCount);
  addChild(missile);
  subMissiles->add(missile);
}

void BattleLayer::onMakeSubMissile(MissileObject*, int lane, int row, int kind) {
  // Covers the block of three by three cells around the given one, cut off at the board's edges. A
  // full block makes nine sub-missiles; in lane 0 the lane to the left falls away, which leaves
  // six in a middle row.
  for (int l = std::max(lane - 1, 0); l <= std::min(lane + 1, kLanes - 1); ++l)
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kFenceRow); ++r) createSubMissile(l, r, kind, 1, true);
}

void BattleLayer::createEnemyMissile(int lane, int row, int kind, int size, int attack, DataEnemy* shooter) {
  ++enemyMissileCount;
  EnemyMissileObject* shot = EnemyMissileObject::create(Json::Value(0));
  shot->setMissile(kind, size, attack, shooter);
  shot->setPosition(laneX(lane), static_cast<float>(shotY(row)));
  shot->setTag(enemyMissileCount);
  addChild(shot);
  enemyMissiles->add(shot);
}

namespace {
// Only logs; createEnemy() goes on and builds the monster from whatever row the lookup returned.
void logUnknownMonster(int number) {
  const Json::Value& table = DataGameSetup::sharedDataGameSetup()->enemyData;
  if (!TableLookup::row(table, number - 1).isObject())
    eng::log("BattleLayer::createEnemy monster %d is not in the monster table", number);
}
}  // namespace

// For monsters placed ahead of the first turn. spawnTurn is zero or negative and its negation is
// the board row: -3 stands in row 3, at kSpawnY - 3 * kRowHeight. Occupied cells are not checked,
// so the caller has to spread the lanes.
void BattleLayer::createEnemy(int number, int lane, int spawnTurn, bool boss) {
  ++enemyCount;
  logUnknownMonster(number);
  EnemyObject* monster = EnemyObject::create(enemyRow(number));
  monster->setAnchorPoint(eng::Vec2(0.5f, 0));
  monster->setTag(enemyCount);
  // A monster of size 2 covers its lane and the next one, so it must not start in the last lane.
  if (monster->getDataEnemy()->size == 2 && lane == kLanes - 1) lane = kLanes - 2;
  monster->setPosition(laneX(lane), kSpawnY + kRowHeight * static_cast<float>(spawnTurn));
  monster->setPoint(lane, -spawnTurn);
  DataEnemy* data = monster->getDataEnemy();
  data->isBoss = boss;
  if (boss) {
    // bossHp holds the hit points of the boss made last; an earlier boss's value is overwritten.
    bossHp = data->hp;
    bossMade = true;
  }
  addChild(monster, monster->getWantedZ());
  enemies->add(monster);
}

void BattleLayer::createEnemy(int number, int lane, bool boss) {
  ++enemyCount;
  logUnknownMonster(number);
  EnemyObject* monster = EnemyObject::create(enemyRow(number));
  monster->setTag(enemyCount);
  if (monster->getDataEnemy()->size == 2 && lane == kLanes - 1) lane = kLanes - 2;
  // Only a monster in the way moves the newcomer. The search then hands back a cell in the same
  // row or a lower-numbered one, so starting from row 0 the row can be negative. Position and
  // point must both be set from that cell to stay in step.
  if (checkFrontObject(monster, lane, 0) == EnemyObject::kCellMonster) {
    const BattleCell cell = getFreeSpaceObject(monster, lane, 0);
    monster->setPosition(laneX(cell.lane), rowY(cell.row));
    monster->setPoint(cell.lane, cell.row);
  } else {
    monster->setPosition(laneX(lane), kSpawnY);
    monster->setPoint(lane, 0);
  }
  DataEnemy* data = monster->getDataEnemy();
  data->isBoss = boss;
  if (boss) {
    bossHp = data->hp;
    bossMade = true;
  }
  addChild(monster, monster->getWantedZ());
  enemies->add(monster);
}

// ---- Questions and services ------------------------------------------------------------------

bool BattleLayer::coversCell(const EnemyObject* other, const GameObject* asker, int lane, int row) const {
  // A monster never blocks itself, so it can ask about cells it already covers.
  if (other == asker) return false;
  const DataEnemy* d = other->getDataEnemy();
  // Tests the first and the last lane covered: a monster of size 2 in lane 2 matches lanes 2 and
  // 3, and for size 1 both tests name the same lane.
  return d->row == row && (d->lane == lane || d->lane + d->size - 1 == lane);
}

// Tells what stands in a cell, leaving out the asker. A standing fence outranks a monster in the
// same cell, which is why the monster answer is only noted and the fences are searched as well.
int BattleLayer::checkFrontObject(GameObject* asker, int lane, int row) {
  int answer = EnemyObject::kCellFree;
  for (std::size_t i = 0, n = enemies ? enemies->count() : 0; i < n; ++i)
    if (coversCell(itemAt<EnemyObject>(enemies.get(), i), asker, lane, row)) {
      answer = EnemyObject::kCellMonster;
      break;
    }
  for (std::size_t i = 0, n = walls ? walls->count() : 0; i < n; ++i) {
    WallObject* wall = itemAt<WallObject>(walls.get(), i);
    if (wall == asker) continue;
    const DataFence* d = wall->getDataFence();
    // A fence without hit points left no longer blocks its cell, although it may still be in the
    // list.
    if (d && d->hp > 0 && d->lane == lane && d->row == row) return EnemyObject::kCellFence;
  }
  return answer;
}

// Looks for the nearest cell free of monsters, ring by ring, never in a higher row than the one
// asked for. From lane 2, row 0, the first ring tries lane 1 row 0, lane 2 row -1 and lane 3 row
// -2; the second starts at lane 0 row 0. The starting cell itself is not tried, and fences are
// ignored.
BattleCell BattleLayer::getFreeSpaceObject(GameObject* monster, int lane, int row) {
  const auto* asker = dynamic_cast<EnemyObject*>(monster);
  // A monster of size 2 needs the lane to its right too, so the last lane is closed to it. An
  // asker that is not a monster counts as one lane wide.
  const int lastLane = asker && asker->getDataEnemy()->size == 2 ? kLanes - 2 : kLanes - 1;
  const std::size_t n = enemies ? enemies->count() : 0;
  int dx = -1, dy = 0, ring = 1;
  // Every ring holds a cell behind all monsters, so the search ends within n + 1 rings.
  while (ring <= static_cast<int>(n) + 2) {
    const int c = lane + dx, r = row + dy;
    if (c >= 0 && c <= lastLane) {
      bool taken = false;
      for (std::size_t i = 0; i < n && !taken; ++i)
        taken = coversCell(itemAt<EnemyObject>(enemies.get(), i), monster, c, r);
      if (!taken) return {c, r};
    }
    // Left of and at the starting lane the row falls by one per step, and right of it the row
    // rises again, so each ring runs in a V whose lowest row lies one lane to the right of the
    // start.
    if (dx > 0)
      dy += 1;
    else
      dy -= 1;
    if (dx == ring) {
      ring += 1;
      dx = -ring;
      dy = 0;
    } else {
      dx += 1;
    }
  }
  return {lane, row};
}

void BattleLayer::healEnemy(int amount) {
  EnemyObject* lowest = nullptr;
  for (std::size_t i = 0; i < enemies->count(); ++i) {
    EnemyObject* monster = itemAt<EnemyObject>(enemies.get(), i);
    const float percent = monster->getDataEnemy()->hpPercent;
    // Monsters at full health are passed over, and the strict comparison lets the earlier one in
    // the list win a tie. If no monster is hurt, nothing is healed.
    if (percent < 100 && (!lowest || percent < lowest->getDataEnemy()->hpPercent)) lowest = monster;
  }
  if (lowest) lowest->healEnemy(amount);
}

void BattleLayer::fireRocket(int lane) {
  createMissile(lane, 0, MissileObject::kKindRocket, MissileObject::kTypeCell, true);
}

WallObject* BattleLayer::getWallObj(int lane) const {
  if (!walls || lane < 0) return nullptr;
  return static_cast<WallObject*>(walls->at(static_cast<std::size_t>(lane)));
}

void BattleLayer::checkItem() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  if (setup->getITEM_WIND() <= 0) return;
  for (std::size_t i = 0; i < enemies->count(); ++i) itemAt<EnemyObject>(enemies.get(), i)->itemWind();
  // Resetting the request makes one use of the item act once; otherwise the wind would strike
  // again at the next call.
  setup->setITEM_WIND(0);
}

void BattleLayer::checkMissileItem() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setITEM_MISSILE_X(-1);
  setup->setITEM_MISSILE_Y(-1);
}

// Takes the missiles off the layer, but does not itself empty the list, and leaves sub-missiles
// and enemy shots alone.
void BattleLayer::removeMissile() {
  for (std::size_t i = 0; i < missiles->count(); ++i) itemAt<MissileObject>(missiles.get(), i)->removeFromParent(true);
}

// Compares the monster's own lane only, so one of size 2 is found by its left lane and not by its
// right, unlike in coversCell(). If several share the cell, the first in the list is returned.
EnemyObject* BattleLayer::getEnemy(int lane, int row) const {
  for (std::size_t i = 0; i < enemies->count(); ++i) {
    EnemyObject* monster = itemAt<EnemyObject>(enemies.get(), i);
    if (monster->getDataEnemy()->lane == lane && monster->getDataEnemy()->row == row) return monster;
  }
  return nullptr;
}

void BattleLayer::attackEnemy(int lane, int row, MissileObject* missile) {
  // A shot at an empty cell has no effect.
  if (EnemyObject* monster = getEnemy(lane, row)) monster->onHit(missile);
}
