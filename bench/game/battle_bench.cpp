// One frame of the battlefield in a full fight: 40 monsters, 60 missiles and 7 fences on the field.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/MissileObject.h"
#include "Data/DataGameSetup.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/object_array.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace {

constexpr int kMonsters = 40;
constexpr int kMissiles = 60;
// Kinds the board deals, cell and square missiles.
constexpr int kKinds[] = {1, 2, 3, 4, 6};

// A battlefield of the shipped first stage, stepped by the director every frame, with monsters that
// never die standing all over the field.
struct Field {
  Field() {
    eng::setLogSink([](const std::string&) {});
    env.useProjectResources();
    srand48(7);
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(1);
    root = eng::Scene::create();
    env.runScene(root);
    layer = BattleLayer::sharedBattleLayer();
    layer->initData();
    root->addChild(layer);
    layer->scheduleUpdate();
    topUp();
    env.stepFrames(2);
  }
  // Brings the field back to its counts: monsters spread over lanes and rows, missiles over the
  // lanes at heights of the whole flight.
  void topUp() {
    while (layer->getEnemyData()->count() < static_cast<std::size_t>(kMonsters)) {
      const int n = static_cast<int>(layer->getEnemyData()->count());
      layer->createEnemy(1 + n % 5, n % 7, -(1 + (n * 3) % 20), false);
      auto* e = layer->getEnemyData()->atAs<EnemyObject>(layer->getEnemyData()->count() - 1);
      e->getDataEnemy()->hp = 1e9f;
    }
    while (layer->getMissiles()->count() < static_cast<std::size_t>(kMissiles)) {
      const int n = next++;
      layer->createMissile(n % 7, n % 5, kKinds[n % 5], n % 9 == 0 ? 2 : 1, true);
      auto* m = layer->getMissiles()->atAs<MissileObject>(layer->getMissiles()->count() - 1);
      m->setPositionY(static_cast<float>(10 + (n * 37) % 900));
    }
  }
  eng::testkit::TestEnvironment env;
  eng::Scene* root = nullptr;
  BattleLayer* layer = nullptr;
  int next = 0;
};

// One iteration is one whole frame (Director::step): the objects' actions and the battlefield's
// step with its hit passes, object steps, removals and spawning. Between frames (untimed) the
// monsters and missiles that left are replaced.
void BM_BattleFrame(benchmark::State& state) {
  Field field;
  eng::Director& director = eng::Director::instance();
  for (auto _ : state) {
    director.step(eng::testkit::kFrame);
    state.PauseTiming();
    field.topUp();
    state.ResumeTiming();
  }
  state.counters["monsters"] = static_cast<double>(field.layer->getEnemyData()->count());
  state.counters["missiles"] = static_cast<double>(field.layer->getMissiles()->count());
  state.counters["fences"] = static_cast<double>(field.layer->getWalls()->count());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The battlefield's own step alone, on the same field.
void BM_BattleLayerStep(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    field.layer->update(eng::testkit::kFrame);
    state.PauseTiming();
    field.topUp();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BattleLayerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
