#include "Tutorial/TBattleLayer.h"

#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Battle/DataFence.h"
#include "Battle/EnemyMissileObject.h"
#include "Battle/EnemyObject.h"
#include "Battle/WallObject.h"
#include "eng/object_array.h"
#include "eng/reset_hooks.h"

namespace {
TBattleLayer* s_tBattleLayer = nullptr;
}

TBattleLayer* TBattleLayer::sharedTBattleLayer() {
  if (!s_tBattleLayer) {
    eng::forgetAtReset(s_tBattleLayer);
    auto* layer = new TBattleLayer();
    s_tBattleLayer = layer;
    layer->init();
    layer->autorelease();
  }
  return s_tBattleLayer;
}

TBattleLayer::TBattleLayer() : enemyMissileCount(0) {}

TBattleLayer::~TBattleLayer() {
  if (s_tBattleLayer == this) s_tBattleLayer = nullptr;
}

bool TBattleLayer::init() {
  if (!GameLayer::init()) return false;
  enemies = eng::ObjectArray::create();
  walls = eng::ObjectArray::create();
  enemyMissiles = eng::ObjectArray::create();
  enemyMissileCount = 0;
  return true;
}

int TBattleLayer::checkFrontObject(GameObject* self, int lane, int row) {
  for (eng::Object* object : *walls) {
    const DataFence* d = static_cast<WallObject*>(object)->getDataFence();
    if (d && d->hp > 0 && d->lane == lane && d->row == row) return 2;
  }
  for (eng::Object* object : *enemies) {
    auto* monster = static_cast<EnemyObject*>(object);
    if (monster == self) continue;
    const DataEnemy* d = monster->getDataEnemy();
    if (d->row == row && (d->lane == lane || (d->size == 2 && d->lane + 1 == lane))) return 1;
  }
  return 0;
}

void TBattleLayer::healEnemy(int amount) {
  EnemyObject* lowest = nullptr;
  for (eng::Object* object : *enemies) {
    auto* monster = static_cast<EnemyObject*>(object);
    const float percent = monster->getDataEnemy()->hpPercent;
    if (percent < 100 && (!lowest || percent < lowest->getDataEnemy()->hpPercent)) lowest = monster;
  }
  if (lowest) lowest->healEnemy(amount);
}

void TBattleLayer::createEnemyMissile(int lane, int row, int kind, int size, int attack, DataEnemy* shooter) {
  ++enemyMissileCount;
  EnemyMissileObject* shot = EnemyMissileObject::create(Json::Value(0));
  shot->setMissile(kind, size, attack, shooter);
  shot->setPosition(BattleLayer::laneX(lane), static_cast<float>(BattleLayer::shotY(row)));
  shot->setTag(enemyMissileCount);
  addChild(shot);
  enemyMissiles->add(shot);
}
