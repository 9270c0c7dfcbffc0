// The battlefield's per-frame step and the mission tests.
#include <algorithm>
#include <vector>

#include "Battle/BattleLayer.h"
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
#include "eng/log.h"
#include "eng/object_array.h"

namespace {
// The cast is unchecked, so T must be the class the list is filled with.
template <class T>
T* itemAt(const eng::ObjectArray* list, std::size_t i) {
  return static_cast<T*>(list->at(i));
}

// The object's rectangle: its position (lower-left corner) and content size.
eng::Rect boxOf(const eng::Node* node) { return eng::Rect(node->position(), node->contentSize()); }

eng::Vec2 centreOf(const eng::Node* node) {
  return node->position() + eng::Vec2(node->contentSize().width / 2, node->contentSize().height / 2);
}

// Relies on the numeric order of the states: renumbering them, or adding one between these two,
// changes which monsters can be hit.
bool takesMissiles(int state) { return state >= EnemyObject::kStateStanding && state <= EnemyObject::kStateHit; }
}  // namespace

// ---- Missions ----------------------------------------------------------------------------------

bool BattleLayer::checkGameMission() {
  const int turn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  const bool allGone = kills >= rowCount;
  // The boss counts as beaten only once it has been on the field.
  const bool bossBeaten = bossMade && bossHp <= 0;
  // Inclusive, like the turn limits below, while checkGameFail asks for strictly more. With a
  // timeLimit of 2, an elapsed of 200 can still win and anything above it has failed.
  const bool inTime = elapsed <= static_cast<float>(timeLimit) * 100.0f;
  switch (missionType) {
    case MissionType::kKillAll:
      return allGone;
    case MissionType::kBoss:
      return bossBeaten;
    case MissionType::kKillAllInTurns:
    case MissionType::kKillAllInTurnsNoFences:
      return turn <= turnLimit && allGone;
    case MissionType::kBossInTurns:
      return turn <= turnLimit && bossBeaten;
    case MissionType::kReachTurn:
      return turn >= turnLimit;
    case MissionType::kKillAllInTime:
    case MissionType::kKillAllInTimeNoFences:
      return inTime && allGone;
    case MissionType::kBossInTime:
      return inTime && bossBeaten;
    default:
      return false;
  }
}

// A listed monster at row 22 or beyond loses whatever the mission is, even while it is dying. The
// step asks checkGameMission first, so meeting both tests at once is a win.
bool BattleLayer::checkGameFail() {
  for (std::size_t i = 0; i < enemies->count(); ++i)
    if (itemAt<EnemyObject>(enemies.get(), i)->getDataEnemy()->row >= kFenceRow) return true;
  const int turn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  switch (missionType) {
    case MissionType::kKillAllInTurns:
    case MissionType::kBossInTurns:
    case MissionType::kKillAllInTurnsNoFences:
      return turn > turnLimit;
    case MissionType::kKillAllInTime:
    case MissionType::kBossInTime:
    case MissionType::kKillAllInTimeNoFences:
      return elapsed > static_cast<float>(timeLimit) * 100.0f;
    default:
      return false;
  }
}

void BattleLayer::endBattle(bool win) {
  removeMissile();
  setKillMonster();
  auto* scene = dynamic_cast<GameScene*>(parentScene);
  if (!scene) return;
  if (scene->getInfiniteMode())
    scene->onInfinityEnd(win);
  else
    scene->onGameEnd(win);
}

// ---- Per-frame step ----------------------------------------------------------------------------

void BattleLayer::update(float dt) {
  // Hits are tested before the objects update, so they react to a hit in the same step. Spawning
  // comes after stepObjects, so a new monster has its first update in the next step.
  if (!enemies) return;
  removals->removeAll();
  const int turn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  elapsed += dt;
  if (!settings.endsBattle) {
    // Only elapsed has moved on by now; the field stands still until a player missile is listed or
    // neither test holds. With hitsFenceLine set, such a missile can then strike the monster on
    // the fence line.
    if (missiles->empty() && (checkGameMission() || checkGameFail())) {
      setKillMonster();
      return;
    }
  } else if (checkGameMission()) {
    endBattle(true);
    return;
  } else if (checkGameFail()) {
    endBattle(false);
    return;
  }
  checkItem();
  hitMonsters();
  hitWithSubMissiles();
  hitFences();
  stepObjects(dt);
  if (turn != lastTurn) spawnEnemies(turn);
  checkMissileItem();
}

bool BattleLayer::spares(const EnemyObject* monster) const {
  return !settings.hitsFenceLine && monster->getDataEnemy()->row >= kFenceRow;
}

namespace {
// What the hit tests read of each monster, gathered once per pass (not once per missile) and read
// again from a monster after it was hit: a hit changes the monster it lands on only.
struct MonsterFoot {
  eng::Rect foot;   // the strip a missile's box must touch
  eng::Vec2 point;  // the point a sub-missile's box must hold
  bool takes;
};
// Both hit passes share this buffer, which keeps its memory between frames. Old entries survive
// the resize, so the caller must fill every entry before reading it.
std::vector<MonsterFoot>& monsterFeet(const eng::ObjectArray* enemies) {
  static std::vector<MonsterFoot> feet;
  feet.resize(enemies->count());
  return feet;
}
// The strip is the middle half of the lower edge, one point high. An 86 wide monster at x 100 gets
// a strip from 121.5 to 164.5 and its point at 143.
MonsterFoot footOf(const EnemyObject* monster) {
  const eng::Size size = monster->contentSize();
  return {eng::Rect(monster->positionX() + size.width / 4, monster->positionY(), size.width / 2, 1),
          eng::Vec2(monster->positionX() + size.width / 2, monster->positionY()), takesMissiles(monster->getState())};
}
}  // namespace

void BattleLayer::hitMonsters() {
  const std::size_t monsterCount = enemies->count();
  std::vector<MonsterFoot>& feet = monsterFeet(enemies.get());
  // Entry e belongs to monster e of the list, so a hit must not add or remove monsters; those that
  // are gone stay listed until stepObjects.
  for (std::size_t e = 0; e < monsterCount; ++e) feet[e] = footOf(itemAt<EnemyObject>(enemies.get(), e));
  bool anyMissile = false;
  for (std::size_t m = 0, n = missiles->count(); m < n; ++m) {
    MissileObject* missile = itemAt<MissileObject>(missiles.get(), m);
    const eng::Rect box = boxOf(missile);
    // Purple missiles heal the standing fences whose centre they cover and skip the monsters, so
    // they do not count for anyMissile.
    if (missile->getKind() == MissileObject::kKindPurple) {
      for (std::size_t w = 0; w < walls->count(); ++w) {
        WallObject* wall = itemAt<WallObject>(walls.get(), w);
        if (wall->getState() != WallObject::kStateStanding || !box.containsPoint(centreOf(wall))) continue;
        wall->onHeal(missile);
        missile->onHeal(wall);
      }
      continue;
    }
    anyMissile = true;
    for (std::size_t e = 0; e < monsterCount; ++e) {
      if (!feet[e].takes || !box.intersects(feet[e].foot)) continue;
      EnemyObject* monster = itemAt<EnemyObject>(enemies.get(), e);
      // The monster's onHit stands last because it has effects. The tag test keeps a missile from
      // striking again a monster that still carries its tag, and the visibility test passes over
      // those checkPositionY has hidden outside the field.
      if (missile->tag() != monster->getHitMissileTag() && monster->isVisible() && !spares(monster) &&
          monster->onHit(missile)) {
        missile->onHit(monster);
        feet[e] = footOf(monster);
      }
    }
  }
  // The boss's hit points after the last missile's hits.
  if (anyMissile) bossHp = lastBossHp(bossHp);
}

// Searches from the end for the last boss in the list. The callers pass the old bossHp, so a
// beaten boss keeps its final value after it has left the list.
float BattleLayer::lastBossHp(float otherwise) const {
  for (std::size_t e = enemies->count(); e-- > 0;) {
    const DataEnemy* d = itemAt<EnemyObject>(enemies.get(), e)->getDataEnemy();
    if (d->isBoss) return d->hp;
  }
  return otherwise;
}

void BattleLayer::hitWithSubMissiles() {
  const std::size_t monsterCount = enemies->count();
  std::vector<MonsterFoot>& feet = monsterFeet(enemies.get());
  for (std::size_t e = 0; e < monsterCount; ++e) feet[e] = footOf(itemAt<EnemyObject>(enemies.get(), e));
  for (std::size_t s = 0, n = subMissiles->count(); s < n; ++s) {
    MissileObject* sub = itemAt<MissileObject>(subMissiles.get(), s);
    const eng::Rect box = boxOf(sub);
    for (std::size_t e = 0; e < monsterCount; ++e) {
      if (!feet[e].takes || !box.containsPoint(feet[e].point)) continue;
      EnemyObject* monster = itemAt<EnemyObject>(enemies.get(), e);
      if (spares(monster)) continue;
      // No tag test is needed here: stepObjects drops the splash later in this same step, so it
      // meets each monster once.
      monster->onHit(sub);
      sub->onHit(monster);
      feet[e] = footOf(monster);
    }
  }
  if (subMissiles->count() > 0) bossHp = lastBossHp(bossHp);
}

void BattleLayer::hitFences() {
  for (std::size_t h = 0, n = enemyMissiles->count(); h < n; ++h) {
    EnemyMissileObject* shot = itemAt<EnemyMissileObject>(enemyMissiles.get(), h);
    const eng::Rect box = boxOf(shot);
    for (std::size_t w = 0; w < walls->count(); ++w) {
      WallObject* wall = itemAt<WallObject>(walls.get(), w);
      if (wall->getState() != WallObject::kStateStanding || !box.containsPoint(centreOf(wall))) continue;
      // A shot covering several fence centres hits each of them. A shot that is not of size 2 is
      // then finished and leaves in stepObjects before the next pass; one of size 2 flies on and
      // is tested again.
      wall->onHit(shot);
      shot->onHit(wall);
    }
  }
}

namespace {
// Steps every object of list; those in the finished state are taken out and removed from layer.
// Removals wait in `removals` until the pass is over.
template <class T, class Finished>
void stepList(eng::ObjectArray* list, eng::ObjectArray* removals, float dt, Finished finished) {
  removals->removeAll();
  // The count is taken first, so an object added by an update waits for the next step. Removing
  // inside this loop would shift the list and skip the following object.
  for (std::size_t i = 0, n = list->count(); i < n; ++i) {
    T* object = itemAt<T>(list, i);
    object->update(dt);
    if (finished(object)) removals->add(object);
  }
  for (std::size_t i = 0; i < removals->count(); ++i) {
    T* object = itemAt<T>(removals, i);
    list->remove(object);
    object->removeFromParent(true);
  }
}
}  // namespace

void BattleLayer::stepObjects(float dt) {
  stepList<MissileObject>(missiles.get(), removals.get(), dt,
                          [](MissileObject* m) { return m->getState() == MissileObject::kStateFinished; });

  // Sub-missiles get one update and are then all dropped, so one has to be listed before
  // hitWithSubMissiles runs to hit anything.
  for (std::size_t i = 0, n = subMissiles->count(); i < n; ++i) itemAt<MissileObject>(subMissiles.get(), i)->update(dt);
  for (std::size_t i = 0; i < subMissiles->count(); ++i)
    itemAt<MissileObject>(subMissiles.get(), i)->removeFromParent(true);
  subMissiles->removeAll();

  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  // This test also does the counting, which works because stepList asks it once per monster and
  // removes each one it accepts. A monster that moveEnemy ends below the fence line counts like
  // one that died.
  stepList<EnemyObject>(enemies.get(), removals.get(), dt, [&](EnemyObject* e) {
    if (e->getState() != EnemyObject::kStateGone) return false;
    const int number = e->getDataEnemy()->monsterNo;
    if (number >= 1 && number <= DataGameSetup::kMonsterCount)
      setup->CURRENT_KILL_COUNT[static_cast<std::size_t>(number)] += 1;
    else
      eng::log("BattleLayer::update monster number %d has no kill counter", number);
    kills += 1;
    return true;
  });

  for (std::size_t i = 0, n = walls->count(); i < n; ++i) itemAt<WallObject>(walls.get(), i)->update(dt);

  stepList<EnemyMissileObject>(enemyMissiles.get(), removals.get(), dt, [](EnemyMissileObject* h) {
    return h->getState() == EnemyMissileObject::kStateFinished;
  });
}

void BattleLayer::spawnEnemies(int turn) {
  const int from = lastTurn;
  lastTurn = turn;
  int lanes[kLanes];
  drawLanes(lanes);
  // The first seven monsters of a call get different lanes; the eighth takes the first lane again.
  int pos = 0;
  // Every row whose turn has come since the last spawn, so that a skipped turn loses none.
  for (std::size_t i = 0; i < spawnRows->count(); ++i) {
    const auto* row = itemAt<DataStage>(spawnRows.get(), i);
    // With lastTurn at 3 and turn 5, the rows of turns 4 and 5 spawn. lastTurn is already 5 by
    // then, so the next call starts after them.
    if (row->spawnTurn <= from || row->spawnTurn > turn) continue;
    createEnemy(row->monsterNo, lanes[pos], row->isBoss);
    pos = (pos + 1) % kLanes;
  }
}
