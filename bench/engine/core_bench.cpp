// Cost of one frame with many timers, updates and actions, and of the key-value store.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "eng/action.h"
#include "eng/director.h"
#include "eng/key_value_store.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace {

using eng::Director;
using eng::testkit::kFrame;

// Never ends; moves its node a little at each step.
class Drift : public eng::Action {
 public:
  // Moving by dt gives each step a small real position change, so the action benchmark measures
  // more than an empty call.
  void step(float dt) override { target_->setPositionX(target_->positionX() + dt); }
  bool isDone() const override { return false; }
};

// A node per entry, each with an every-frame timer and a per-frame update (and, with actions, a
// running action), in a running scene.
void frameWith(benchmark::State& state, bool actions) {
  eng::testkit::TestEnvironment env;
  env.runScene(eng::Scene::create());
  Director& d = Director::instance();
  const auto count = static_cast<int>(state.range(0));
  long calls = 0;
  for (int i = 0; i < count; ++i) {
    auto* n = eng::Node::create();
    d.runningScene()->addChild(n);
    // Interval 0 makes the timer fire on each frame; together with the update below, a node adds
    // two counted callbacks per frame.
    n->scheduleKeyed(
        "tick", [&calls](float) { ++calls; }, 0, eng::kRepeatForever, 0);
    d.scheduler().scheduleUpdate(
        n, [&calls](float) { ++calls; }, false);
    if (actions) {
      auto* a = new Drift();
      n->runAction(a);
      // Gives up the reference that came with new; the running action stays alive through the hold
      // taken by runAction.
      a->release();
    }
  }
  // These frames run before timing begins, so the first handling of the new timers, updates and
  // actions stays out of the measured loop.
  env.stepFrames(2);
  for (auto _ : state) d.step(kFrame);
  benchmark::DoNotOptimize(calls);
  // Computed rather than read from calls, because Drift steps do not increase that counter. With
  // 1000 nodes this is 2000 callbacks per frame, or 3000 with actions.
  const double perFrame = static_cast<double>(count) * (actions ? 3 : 2);
  state.counters["callbacks"] = perFrame;
  // An inverted rate is elapsed time divided by the total, so this reports seconds per callback.
  // For 2000 callbacks over 500 iterations the divisor is 1,000,000, and one second of running
  // time would show as one microsecond.
  state.counters["per_callback"] = benchmark::Counter(perFrame * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameTimersAndUpdates(benchmark::State& state) { frameWith(state, false); }
void BM_FrameTimersUpdatesAndActions(benchmark::State& state) { frameWith(state, true); }
BENCHMARK(BM_FrameTimersAndUpdates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTimersUpdatesAndActions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Removing every node of a scene with clean-up: one by one newest first (range 1) or all at once.
void BM_RemoveNodes(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  env.runScene(eng::Scene::create());
  Director& d = Director::instance();
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Removal empties the scene, so each iteration has to build its nodes again; the pause keeps
    // that work out of the result.
    state.PauseTiming();
    std::vector<eng::Node*> nodes;
    for (int i = 0; i < count; ++i) {
      auto* n = eng::Node::create();
      d.runningScene()->addChild(n);
      n->scheduleKeyed(
          "tick", [](float) {}, 0, eng::kRepeatForever, 0);
      n->scheduleUpdate();
      auto* a = new Drift();
      n->runAction(a);
      a->release();
      nodes.push_back(n);
    }
    // One frame runs before the clock resumes, so removal is measured on nodes whose timers,
    // updates and actions have already been through a frame.
    env.stepFrames(1);
    state.ResumeTiming();
    if (state.range(1) != 0) {
      // The separate vector keeps the creation order and is not changed by the removals, so
      // walking it backwards is valid while the scene's children shrink.
      for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) (*it)->removeFromParent();
    } else {
      d.runningScene()->removeAllChildren();
    }
  }
}
// The product gives four runs: 1000 and 10000 nodes, each removed all at once (0) and one by one
// (1).
BENCHMARK(BM_RemoveNodes)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_KeyValueSet(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  eng::KeyValueStore& store = eng::KeyValueStore::instance();
  int i = 0;
  // Keys cycle through "key0" to "key99", so after the first 100 iterations each set meets an
  // existing key with the same value. Building the key string is part of the measured time.
  for (auto _ : state) store.set("key" + std::to_string(i++ % 100), "value of some length 0123456789");
}
BENCHMARK(BM_KeyValueSet)->Unit(benchmark::kMicrosecond);

void BM_KeyValueGet(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  eng::KeyValueStore& store = eng::KeyValueStore::instance();
  // Fills the same 100 keys that the timed loop asks for, so each lookup is for a key that has
  // been set.
  for (int i = 0; i < 100; ++i) store.set("key" + std::to_string(i), "value of some length 0123456789");
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.get("key" + std::to_string(i++ % 100)));
}
BENCHMARK(BM_KeyValueGet)->Unit(benchmark::kMicrosecond);

}  // namespace
