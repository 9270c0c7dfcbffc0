// One frame of the action runner with many running actions, each on its own node.
#include <benchmark/benchmark.h>

#include "eng/actions/move_actions.h"
#include "eng/director.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace {

// `count` nodes in a running scene, each moving by a MoveBy that lasts far longer than the run;
// one iteration is one whole frame (Director::step), so the per-action cost includes the frame's
// fixed work.
void BM_FrameWithRunningMoveBy(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  const int count = static_cast<int>(state.range(0));
  eng::Scene* scene = eng::Scene::create();
  env.runScene(scene);
  for (int i = 0; i < count; ++i) {
    eng::Node* n = eng::Node::create();
    scene->addChild(n);
    n->runAction(eng::MoveBy::create(1e6f, {1000, 1000}));
  }
  eng::Director& director = eng::Director::instance();
  director.step(eng::testkit::kFrame);  // every action started
  for (auto _ : state) director.step(eng::testkit::kFrame);
  state.counters["actions"] = static_cast<double>(director.actionManager().totalCount());
  state.counters["per_action"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRunningMoveBy)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
