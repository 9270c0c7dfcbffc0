// Small fixture tables, a battlefield on its own (stepped by the director) and the whole battle
// scene, for the battle tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Battle/DataFence.h"
#include "Battle/EnemyMissileObject.h"
#include "Battle/EnemyObject.h"
#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Battle/MissileObject.h"
#include "Battle/WallObject.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/director.h"
#include "eng/object_array.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace tw {

// One spawn row: monster, spawn turn, mission, boss, time limit, turn limit.
struct Row {
  int monster;
  int turn;
  int mission = 1;
  int boss = 0;
  int timeLimit = 0;
  int turnLimit = 0;
};

// Monsters of the fixture table (number: role).
enum FixtureMonster : int {
  kWalker = 1,   // class 1, 25 hp, 1 row a turn, kind-2 shots of 5 from 1 row
  kShooter = 2,  // class 2, 40 hp, kind-1 shots of 7 from 3 rows
  kHealer = 3,   // class 2, 30 hp, heals 10 from 4 rows
  kBrute = 4,    // class 3, 100 hp, two lanes, shots of 10
  kTiny = 5,     // class 1, 5 hp
  kBigBoss = 6,  // class 4, 10 hp
  kRunner = 7,   // class 1, 10 hp, 2 rows a turn
  kTank = 8,     // class 4, 1200 hp
};

class BattleTest : public EngineTest {
 protected:
  static constexpr float kFrame = eng::testkit::kFrame;

  // Writes the monster, fence and attack tables and a stage table of stage 1 from rows (more
  // stages with writeStages).
  void writeTables(const std::vector<Row>& stage1) { writeStages({stage1}); }
  void writeStages(const std::vector<std::vector<Row>>& stages) {
    env.writeResource("Data/data_monster.json", monsterTable());
    env.writeResource(
        "Data/data_fence.json",
        R"([{"DATAFENCE_NO":1,"DATAFENCE_NAME":"Wood","DATAFENCE_CLASS":1,"DATAFENCE_HP":100,"IMG_FORMAT":"game_fence_001_%03d.png"},
                          {"DATAFENCE_NO":2,"DATAFENCE_NAME":"Stone","DATAFENCE_CLASS":2,"DATAFENCE_HP":150,"IMG_FORMAT":"game_fence_002_%03d.png"}])");
    env.writeResource("Data/data_atk.json", R"([{"USER_DATA_ATK":10},{"USER_DATA_ATK":20}])");
    std::string table = "[";
    for (std::size_t s = 0; s < stages.size(); ++s)
      for (const Row& r : stages[s]) {
        if (table.size() > 1) table += ",";
        table += "[" + std::to_string(s + 1) + "," + std::to_string(r.monster) + "," + std::to_string(r.turn) + "," +
                 std::to_string(r.mission) + "," + std::to_string(r.boss) + "," + std::to_string(r.timeLimit) + "," +
                 std::to_string(r.turnLimit) + ",0]";
      }
    env.writeResource("Data/data_stage.json", table + "]");
  }

  static std::string monster(int no, int type, int range, int cls, int hp, int atk, int move, int size,
                             const char* shot = "enemy_missile_001.png") {
    char text[512];
    std::snprintf(
        text, sizeof text,
        R"({"DATAENEMY_NO":%d,"DATAENEMY_TYPE":%d,"DATAENEMY_RANGE":%d,"DATAENEMY_NAME":"m%d","DATAENEMY_CLASS":%d,)"
        R"("DATAENEMY_HP":%d,"DATAENEMY_ATK":%d,"DATAENEMY_MOVEMENT":%d,"DATAENEMY_HITTURN":1,"DATAENEMY_SIZE":%d,)"
        R"("MISSILE_IMG":"%s","IMG_FORMAT":"enemy_%03d_%%03d.png","SE_FORMAT":""})",
        no, type, range, no, cls, hp, atk, move, size, shot, no);
    return text;
  }
  static std::string monsterTable() {
    return "[" + monster(1, 2, 1, 1, 25, 5, 1, 1) + "," + monster(2, 1, 3, 2, 40, 7, 1, 1, "") + "," +
           monster(3, 4, 4, 2, 30, 10, 1, 1, "") + "," + monster(4, 2, 1, 3, 100, 10, 1, 2) + "," +
           monster(5, 2, 1, 1, 5, 5, 1, 1) + "," + monster(6, 2, 1, 4, 10, 5, 1, 1) + "," +
           monster(7, 2, 1, 1, 10, 4, 2, 1) + "," + monster(8, 2, 1, 4, 1200, 5, 1, 1) + "]";
  }

  // Puts frames of a size into the frame cache (no texture): a sprite that shows one names it.
  static void addFrames(const std::vector<std::string>& names, float w = 10, float h = 10) {
    eng::testkit::addFrames(names, w, h);
  }

  DataGameSetup* setup() { return DataGameSetup::sharedDataGameSetup(); }
  static eng::AudioRecorder& audio() { return eng::testkit::audio(); }
  static int countCalls(const std::string& text) { return eng::testkit::audioCalls(text); }

  // ---- A battlefield on its own, stepped every frame by the director ----
  BattleLayer* field(int stage = 1) {
    setup()->setSTAGE_NUMBER(stage);
    root = eng::Scene::create();
    env.runScene(root);
    layer = BattleLayer::sharedBattleLayer();
    layer->initData();
    root->addChild(layer);
    layer->scheduleUpdate();
    return layer;
  }
  EnemyObject* enemy(std::size_t i) const { return layer->getEnemyData()->atAs<EnemyObject>(i); }
  std::size_t enemyCount() const { return layer->getEnemyData()->count(); }
  WallObject* wall(int lane) const { return layer->getWallObj(lane); }
  void turns(int n = 1) { setup()->setCURRENT_TURN(setup()->getCURRENT_TURN() + n); }
  // Places monster i at (lane, row) as the battlefield would.
  void place(EnemyObject* e, int lane, int row) {
    e->stopAllActions();
    e->setPosition(BattleLayer::laneX(lane), BattleLayer::rowY(row));
    e->setPoint(lane, row);
  }
  // A missile of kind and type made by the battlefield at board cell (lane, 0) and moved to the
  // monster's feet.
  MissileObject* missileAt(EnemyObject* e, int kind, int type = 1) {
    layer->createMissile(e->getDataEnemy()->lane, 0, kind, type, true);
    MissileObject* m = layer->getMissiles()->atAs<MissileObject>(layer->getMissiles()->count() - 1);
    m->setPosition(e->positionX(), e->positionY() - 10);
    return m;
  }

  // ---- The whole battle scene ----
  GameScene* scene(int stage = 1, bool infinity = false) {
    setup()->setSTAGE_NUMBER(stage);
    root = eng::Scene::create();
    game = GameScene::sharedScene();
    root->addChild(game);
    env.runScene(root);
    if (infinity)
      game->setInfiniteMode();
    else
      game->restartGame();
    layer = game->getBattleLayer();
    return game;
  }
  // Steps until the battle is playing (2.9 s after the set-up).
  void untilPlaying() {
    for (int i = 0; i < 400 && !game->isPlaying(); ++i) env.stepFrames(1);
  }

  eng::Scene* root = nullptr;
  GameScene* game = nullptr;
  BattleLayer* layer = nullptr;
};

}  // namespace tw
