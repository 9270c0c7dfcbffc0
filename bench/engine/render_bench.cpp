// A frame of sprites from three sheets drawn through the director (visit, sprite quads, batching,
// GL): headless, batched and with one draw call per sprite as the baseline, and in an SDL window
// (run under an X server, e.g. Xvfb, with DISPLAY set). Every sprite turns a little each frame, so
// that every frame is drawn. Counters: the median and 90th percentile of a frame, draw calls per
// frame, sprites.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../frame_stats.h"
#include "../headless_gl.h"
#include "eng/director.h"
#include "eng/image/png_codec.h"
#include "eng/platform/sdl/sdl_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/testkit/test_kit.h"
#include "eng/texture_cache.h"

namespace {

// A 512 x 512 sheet of 8 x 8 cells of 64 pixels, tinted by its index.
std::string writeSheet(const std::string& folder, int index) {
  eng::Image img;
  img.width = img.height = 512;
  img.pixels.resize(512 * 512 * 4);
  for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
    std::size_t p = i / 4;
    img.pixels[i] = static_cast<std::uint8_t>((p % 512) / 2);
    img.pixels[i + 1] = static_cast<std::uint8_t>((p / 512) / 2);
    img.pixels[i + 2] = static_cast<std::uint8_t>(80 * index);
    img.pixels[i + 3] = ((p % 64) < 4 || (p / 512 % 64) < 4) ? 0 : 255;
  }
  std::string path = folder + "sheet" + std::to_string(index) + ".png";
  eng::writePng(img, path);
  return path;
}

// sprites in three layers, one sheet each (background, board, interface): each a cell of its sheet
// drawn 32 x 32 points at a random place and angle, some half transparent.
std::vector<eng::Sprite*> buildScene(eng::testkit::TestEnvironment& env, int sprites) {
  std::vector<eng::Sprite*> all;
  auto* scene = eng::Scene::create();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 640), y(0, 960), angle(0, 360);
  std::uniform_int_distribution<int> cell(0, 7);
  for (int s = 0; s < 3; ++s) {
    eng::Texture* sheet = eng::TextureCache::instance().addImage(writeSheet(env.writablePath(), s));
    eng::Node* layer = eng::Node::create();
    scene->addChild(layer, s);
    for (int i = s * sprites / 3; i < (s + 1) * sprites / 3; ++i) {
      eng::Rect rect(static_cast<float>(cell(rng) * 64), static_cast<float>(cell(rng) * 64), 64, 64);
      eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(sheet, rect));
      sprite->setPosition(x(rng), y(rng));
      sprite->setRotation(angle(rng));
      sprite->setScale(0.5f);
      if (i % 2) sprite->setOpacity(200);
      layer->addChild(sprite);
      all.push_back(sprite);
    }
  }
  env.runScene(scene);
  return all;
}

// Steps and shows frames until the benchmark has enough, each sprite turned by a degree first.
void runFrames(benchmark::State& state, eng::View& view, eng::GlRenderer& renderer, int sprites) {
  eng::testkit::TestEnvironment env;
  eng::Director& d = eng::Director::instance();
  d.setFrameSize(view.frameSize());
  d.setRenderer(&renderer);
  std::vector<eng::Sprite*> all = buildScene(env, sprites);
  bench::FrameStats stats;
  for (auto _ : state) {
    stats.time([&] {
      view.pollEvents();
      for (eng::Sprite* s : all) s->setRotation(s->rotation() + 1);
      d.step(eng::testkit::kFrame);
      view.present();  // waits until the frame is drawn (and, in a window, shown)
    });
    stats.addDrawCalls(renderer.drawCalls());
  }
  stats.report(state);
  state.counters["sprites"] = sprites;
  state.counters["rss_mib"] = bench::residentMiB();
  d.setRenderer(nullptr);
}

void headless(benchmark::State& state, bool batching) {
  bench::HeadlessGl* gl = bench::HeadlessGl::get(state);
  if (!gl) return;
  gl->renderer->setBatching(batching);
  runFrames(state, *gl->view, *gl->renderer, static_cast<int>(state.range(0)));
  gl->renderer->setBatching(true);
}

void BM_SpriteFrameBatched(benchmark::State& state) { headless(state, true); }
void BM_SpriteFrameOneCallPerSprite(benchmark::State& state) { headless(state, false); }

// The same in a 640 x 960 window (the X server's screen must be taller than 1,067 pixels for the
// window to get its full size).
void BM_SpriteFrameWindow(benchmark::State& state) {
  std::unique_ptr<eng::SdlView> view = eng::SdlView::create("sprites", {640, 960});
  if (!view) {
    state.SkipWithError("no SDL window (no X server?)");
    return;
  }
  if (view->frameSize().width != 640 || view->frameSize().height != 960) {
    state.SkipWithError("the window is not 640 x 960: the screen is too small");
    return;
  }
  {
    eng::GlRenderer renderer;
    runFrames(state, *view, renderer, static_cast<int>(state.range(0)));
    eng::Director::resetInstance();
  }
}

// Mesa's floor: the process's resident memory once the headless context has drawn one textured
// quad (a 32 x 32 sprite), with nothing else loaded. Meaningful alone in its process:
//   bench_engine --benchmark_filter=BM_GlFloor
void BM_GlFloor(benchmark::State& state) {
  bench::HeadlessGl* gl = bench::HeadlessGl::get(state);
  if (!gl) return;
  eng::testkit::TestEnvironment env;
  eng::Director& d = eng::Director::instance();
  d.setFrameSize(gl->view->frameSize());
  d.setRenderer(gl->renderer.get());
  eng::Image pixels;
  pixels.width = pixels.height = 32;
  pixels.pixels.assign(32 * 32 * 4, 200);
  const std::string file = env.writablePath() + "quad.png";
  eng::writePng(pixels, file);
  eng::Sprite* sprite = eng::Sprite::create(file);
  sprite->setPosition({320, 480});
  env.runRoot(sprite);
  for (auto _ : state) {
    sprite->setRotation(sprite->rotation() + 1);
    d.step(eng::testkit::kFrame);
    gl->view->present();
  }
  state.counters["rss_mib"] = bench::residentMiB();
  d.setRenderer(nullptr);
}
BENCHMARK(BM_GlFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Wall time: most of a frame is the driver's threads, which the benchmark's own CPU time misses.
BENCHMARK(BM_SpriteFrameBatched)->Arg(0)->Arg(500)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameOneCallPerSprite)->Arg(0)->Arg(500)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameWindow)->Arg(500)->Arg(2000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
