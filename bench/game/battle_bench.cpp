// Frames of the battlefield in a full fight: 40 monsters, 60 missiles and 7 fences on the field.
// The burst (frames 1 to 100 of a fresh field, when every missile's effects start at once) and the
// steady state (frames after the first 1,000) are measured apart, each frame timed on its own and
// reported as the median and the 90th percentile; with drawing, also the draw calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "../frame_stats.h"
#include "../headless_gl.h"
#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/MissileObject.h"
#include "Data/DataGameSetup.h"
#include "eng/action_manager.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/object_array.h"
#include "eng/scene.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/test_kit.h"

namespace {

constexpr int kMonsters = 40;
constexpr int kMissiles = 60;
constexpr int kBurstFrames = 100;
constexpr int kSettleFrames = 1000;
// Kinds the board deals, cell and square missiles.
constexpr int kKinds[] = {1, 2, 3, 4, 6};

// A battlefield of the shipped first stage, stepped by the director every frame, with monsters that
// never die standing all over the field. With a GL context it draws, from the battle's sheets.
struct Field {
  explicit Field(bench::HeadlessGl* gl) {
    eng::setLogSink([](const std::string&) {});
    env.useProjectResources();
    eng::Director& d = eng::Director::instance();
    if (gl) {
      d.setFrameSize(gl->view->frameSize());
      d.setRenderer(gl->renderer.get());
      for (const char* sheet : {"Game/gameui_01.plist", "Game/gameui_02.plist", "Game/monster_0.plist",
                                "Game/monster_1.plist", "effect/effect_0.plist"})
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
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
  ~Field() { eng::Director::instance().setRenderer(nullptr); }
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
  // One whole frame (Director::step, and with drawing the wait for the frame to be drawn), timed
  // into stats; the field is topped up after it, untimed.
  void frame(bench::FrameStats* stats, bench::HeadlessGl* gl) {
    eng::Director& d = eng::Director::instance();
    auto step = [&] {
      d.step(eng::testkit::kFrame);
      if (gl) gl->view->present();
    };
    if (stats) {
      stats->time(step);
      if (gl) {
        stats->addDrawCalls(gl->renderer->drawCalls());
        // Outside the timed part: how far the batching is from what the frame's order allows.
        if (gl->renderer->frameDrawn()) stats->addFewestCalls(gl->renderer->shownList().fewestBatches());
      }
    } else {
      step();
    }
    topUp();
  }
  void countObjects(benchmark::State& state) const {
    state.counters["monsters"] = static_cast<double>(layer->getEnemyData()->count());
    state.counters["missiles"] = static_cast<double>(layer->getMissiles()->count());
    state.counters["fences"] = static_cast<double>(layer->getWalls()->count());
  }
  eng::testkit::TestEnvironment env;
  eng::Scene* root = nullptr;
  BattleLayer* layer = nullptr;
  int next = 0;
};

bench::HeadlessGl* glFor(benchmark::State& state) { return state.range(0) ? bench::HeadlessGl::get(state) : nullptr; }

// One iteration is the first 100 frames of a fresh field (made untimed): the time shown is that of
// the 100 frames, the counters the median and 90th percentile of every frame run.
void BM_BattleBurst(benchmark::State& state) {
  bench::HeadlessGl* gl = glFor(state);
  if (state.range(0) && !gl) return;
  bench::FrameStats stats;
  std::size_t actions = 0;
  for (auto _ : state) {
    Field field(gl);
    const double before = stats.seconds();
    for (int i = 0; i < kBurstFrames; ++i) {
      field.frame(&stats, gl);
      actions = std::max(actions, eng::Director::instance().actionManager().totalCount());
    }
    state.SetIterationTime(stats.seconds() - before);
  }
  stats.report(state);
  state.counters["actions_max"] = static_cast<double>(actions);
}

// One iteration is one frame of a field that has run 1,000 frames (untimed).
void BM_BattleSteady(benchmark::State& state) {
  bench::HeadlessGl* gl = glFor(state);
  if (state.range(0) && !gl) return;
  Field field(gl);
  for (int i = 0; i < kSettleFrames; ++i) field.frame(nullptr, gl);
  bench::FrameStats stats;
  for (auto _ : state) {
    const double before = stats.seconds();
    field.frame(&stats, gl);
    state.SetIterationTime(stats.seconds() - before);
  }
  stats.report(state);
  field.countObjects(state);
}

// Argument: 0 without a renderer (logic alone), 1 drawn on the headless GL renderer.
BENCHMARK(BM_BattleBurst)->ArgName("draw")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleSteady)->ArgName("draw")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The battlefield's own step alone, on a settled field without drawing.
void BM_BattleLayerStep(benchmark::State& state) {
  Field field(nullptr);
  for (int i = 0; i < kSettleFrames; ++i) field.frame(nullptr, nullptr);
  for (auto _ : state) {
    field.layer->update(eng::testkit::kFrame);
    state.PauseTiming();
    field.topUp();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BattleLayerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
