// Per-frame cost of the widgets that work every frame: particle systems at their capacity, and a
// table view scrolled through a long list.
#include <benchmark/benchmark.h>

#include "eng/director.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"
#include "eng/widgets/particle_system.h"
#include "eng/widgets/table_view.h"

namespace {

// One iteration is one whole frame with `count` particles alive in one system (the batch
// capacity the game uses is 500).
void BM_FrameWithParticles(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  const int count = static_cast<int>(state.range(0));
  eng::ParticleDefinition d;
  d.maxParticles = count;
  d.lifespan = 1e6f;  // nobody dies: the count stays at the maximum
  d.emissionRate = 1e6f;
  d.speed = 50;
  d.speedVar = 20;
  d.angleVar = 180;
  d.gravity = {0, -10};
  d.radialAccel = 3;
  d.tangentialAccel = 2;
  d.endSize = 20;
  eng::Scene* scene = eng::Scene::create();
  eng::ParticleSystem* system = eng::ParticleSystem::createWithDefinition(d);
  scene->addChild(system);
  env.runScene(scene);
  env.stepFrames(2);
  for (auto _ : state) eng::Director::instance().step(eng::testkit::kFrame);
  state.counters["particles"] = static_cast<double>(system->particleCount());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithParticles)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

struct Rows : eng::TableViewDataSource {
  eng::Size cellSizeForTable(eng::TableView*) override { return {400, 87}; }
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, std::size_t) override {
    eng::TableViewCell* cell = table->dequeueCell();
    return cell ? cell : eng::TableViewCell::create();
  }
  std::size_t numberOfCellsInTableView(eng::TableView*) override { return 10000; }
};

// One iteration moves a 400 x 350 table of 10,000 rows by 40 points: about half a row comes in
// and goes out.
void BM_TableViewScroll(benchmark::State& state) {
  eng::testkit::TestEnvironment env;
  Rows rows;
  eng::Scene* scene = eng::Scene::create();
  eng::TableView* table = eng::TableView::create(&rows, {400, 350});
  table->setDirection(eng::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  scene->addChild(table);
  env.runScene(scene);
  const float top = table->minContainerOffset().y;
  float y = top;
  for (auto _ : state) {
    y += 40;
    if (y > 0) y = top;
    table->setContentOffset({0, y});
  }
  state.counters["cells"] = static_cast<double>(table->cellsInUse().size());
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
