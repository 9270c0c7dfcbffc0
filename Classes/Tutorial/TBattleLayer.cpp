/*
 * Runs the shared battle code on spawn rows built in memory. setTutorialStageInfo fills the list,
 * loadSpawnRows hands it to the base class, and setBossMonster adds to the rows the base then
 * holds, so they have to run in that order.
 */
#include "Tutorial/TBattleLayer.h"

#include "Data/DataStage.h"
#include "eng/object_array.h"
#include "eng/reset_hooks.h"

namespace {
TBattleLayer* s_tBattleLayer = nullptr;

const BattleLayerSettings kSettings{
    .backgroundFrame = "game_stage_bg_001_002.png",
    .endsBattle = false,
    .hitsFenceLine = true,
};

// The waves: monster 1 at these turns, four passes over them.
constexpr int kWaveTurns[] = {1, 7, 13, 19};
constexpr int kWavePasses = 4;
constexpr int kWaveMonster = 1;

DataStage* row(int monster, int spawnTurn, bool crown) {
  auto* r = new DataStage();
  r->stage = 0;
  r->monsterNo = monster;
  r->spawnTurn = spawnTurn;
  r->missionType = 1;
  r->isBoss = false;
  r->timeLimit = 0;
  r->turnLimit = 0;
  r->isCrown = crown;
  r->autorelease();
  return r;
}
}  // namespace

// The pointer is set before init, so a call to this accessor from within init gets this layer and
// not a second one. The caller must add the layer to a parent before the autorelease pool drains,
// or it is destroyed.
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

void TBattleLayer::Delete() {
  // The pointer never owned a reference; releasing one here would take the parent's.
  TBattleLayer* layer = s_tBattleLayer;
  s_tBattleLayer = nullptr;
  if (layer) layer->removeFromParent(true);
}

TBattleLayer::TBattleLayer() : BattleLayer(kSettings) {}

TBattleLayer::~TBattleLayer() {
  if (s_tBattleLayer == this) s_tBattleLayer = nullptr;
}

bool TBattleLayer::init() {
  if (!BattleLayer::init()) return false;
  tutorialRows = nullptr;
  initLists();
  return true;
}

// Four passes over four turns give 16 rows, ordered 1, 7, 13, 19, then 1 again.
void TBattleLayer::setTutorialStageInfo() {
  tutorialRows = eng::ObjectArray::create();
  for (int pass = 0; pass < kWavePasses; ++pass)
    for (int turn : kWaveTurns) tutorialRows->add(row(kWaveMonster, turn, false));
}

void TBattleLayer::loadSpawnRows() { keepSpawnRows(tutorialRows.get()); }

// Does nothing while no rows are kept. The same -10 serves as the row's spawn turn and as the
// position given to createEnemy.
void TBattleLayer::setBossMonster() {
  if (!getSpawnRows()) return;
  getSpawnRows()->add(row(kBossMonster, kBossSpawnTurn, true));
  createEnemy(kBossMonster, kBossLane, kBossSpawnTurn, false);
}
