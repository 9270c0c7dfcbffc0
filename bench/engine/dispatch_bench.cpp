// Touch dispatch over many one-by-one listeners on nodes of a running scene.
#include <benchmark/benchmark.h>

#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/menu.h"
#include "eng/menu_item.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace {

// A scene of `count` nodes (in rows of 50 under 20 parents), each with its own listener that
// declines the touch, so every began goes through all of them; began + ended per iteration.
void BM_TouchDispatchOneByOne(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  const int count = static_cast<int>(state.range(0));
  eng::Scene* scene = eng::Scene::create();
  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
  int began = 0;
  for (int p = 0; p < count / 50; ++p) {
    eng::Node* parent = eng::Node::create();
    scene->addChild(parent, p % 3);
    for (int i = 0; i < 50; ++i) {
      eng::Node* n = eng::Node::create();
      parent->addChild(n, i % 5);
      auto* l = eng::TouchOneByOneListener::create();
      l->onTouchBegan = [&began](eng::Touch*) {
        ++began;
        return false;
      };
      events.addWithSceneGraphPriority(l, n);
    }
  }
  env.runScene(scene);
  for (auto _ : state) {
    env.touchBegan({100, 100});
    env.touchEnded({100, 100});
  }
  benchmark::DoNotOptimize(began);
  state.counters["listeners"] = static_cast<double>(events.listenerCount());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TouchDispatchOneByOne)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A tap on a menu of one item among 100 menus: the claiming, swallowing path.
void BM_MenuTap(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  eng::Scene* scene = eng::Scene::create();
  int fired = 0;
  for (int m = 0; m < 100; ++m) {
    eng::MenuItem* item = eng::MenuItem::create([&fired](eng::Object*) { ++fired; });
    item->setContentSize({6, 6});
    item->setPosition(3.0f + 6.0f * static_cast<float>(m), 500);
    scene->addChild(eng::Menu::create({item}));
  }
  env.runScene(scene);
  for (auto _ : state) env.tap({3, 500});
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_MenuTap)->Unit(benchmark::kMicrosecond);

}  // namespace
