// Drawing the battle screenshot test's scene (the board, monsters, missiles, fences and the HUD
// from the shipped sheets, as its fixture stages it): one frame of it drawn again and again,
// batched across the tree and, as the baseline, one draw call per quad in the tree's order.
// Counters: the median and 90th percentile of a frame, its draw calls, and the process's resident
// memory with the battle's sheets loaded (now and at its highest). The memory figures are the
// battle's alone in a process that runs only this benchmark:
//   bench_game --benchmark_filter=BM_BattleScreenshotScene/batched:1
#include <benchmark/benchmark.h>

#include "../frame_stats.h"
#include "../headless_gl.h"
#include "Classes/Battle/hud_fixture.h"
#include "eng/geometry.h"
#include "eng/log.h"

namespace {

// The screenshot test's fixture, staged outside the test runner.
class ScreenshotScene : public tw::HudTest {
 public:
  explicit ScreenshotScene(bench::HeadlessGl& gl) {
    eng::Director& d = eng::Director::instance();
    d.setFrameSize(gl.view->frameSize());
    d.setView(gl.view.get());
    d.setRenderer(gl.renderer.get());
    eng::setLogSink([](const std::string&) {});
    SetUp();
    stageScreenshotBattle();
  }
  ~ScreenshotScene() override {
    TearDown();
    eng::Director::instance().setRenderer(nullptr);
    eng::Director::instance().setView(nullptr);
  }
  void TestBody() override {}
};

void BM_BattleScreenshotScene(benchmark::State& state) {
  bench::HeadlessGl* gl = bench::HeadlessGl::get(state);
  if (!gl) return;
  const bool batching = state.range(0) != 0;
  ScreenshotScene scene(*gl);
  eng::GlRenderer& r = *gl->renderer;
  r.setBatching(batching);
  bench::FrameStats stats;
  for (auto _ : state) {
    stats.time([&] {
      // The same picture each time: drawn because asked to.
      r.requestRedraw();
      r.beginFrame();
      eng::Director::instance().runningScene()->visit(r, eng::Transform::identity());
      r.endFrame();
      gl->view->present();
    });
    stats.addDrawCalls(r.drawCalls());
  }
  r.setBatching(true);
  stats.report(state);
  state.counters["rss_mib"] = bench::residentMiB();
  // The highest the process has been, staging included.
  state.counters["peak_rss_mib"] = bench::residentMiB("VmHWM");
}
// Argument: 1 batched across the tree, 0 one draw call per quad.
BENCHMARK(BM_BattleScreenshotScene)->ArgName("batched")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
