// A frame of sprites from three sheets drawn headless through the director (visit, sprite
// quads, batching, GL): batched, and one draw call per sprite as the baseline, in the same run.
// Counters: draw calls per frame and sprites.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "eng/director.h"
#include "eng/image/png_codec.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/testkit/test_kit.h"
#include "eng/texture_cache.h"

namespace {

// The GL context and renderer live for the whole run; each benchmark gets a fresh engine.
struct Gl {
  std::unique_ptr<eng::HeadlessView> view = eng::HeadlessView::create(640, 960);
  std::unique_ptr<eng::GlRenderer> renderer = view ? std::make_unique<eng::GlRenderer>() : nullptr;
};

Gl& gl() {
  static Gl* g = new Gl();
  return *g;
}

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

// sprites in three layers, one sheet each (background, board, interface): each a 48-point
// cell of its sheet at a random place and angle, some half transparent.
void runFrames(benchmark::State& state, bool batching) {
  Gl& g = gl();
  if (!g.view) {
    state.SkipWithError("no headless EGL context");
    return;
  }
  eng::testkit::TestEnvironment env;
  eng::Director& d = eng::Director::instance();
  d.setFrameSize(g.view->frameSize());
  d.setRenderer(g.renderer.get());
  g.renderer->setBatching(batching);
  const int sprites = static_cast<int>(state.range(0));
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
      sprite->setScale(0.75f);
      if (i % 2) sprite->setOpacity(200);
      layer->addChild(sprite);
    }
  }
  env.runScene(scene);
  for (auto _ : state) {
    d.step(eng::testkit::kFrame);
    g.view->present();  // waits until the frame is drawn
  }
  state.counters["draw_calls"] = g.renderer->drawCalls();
  state.counters["sprites"] = sprites;
  g.renderer->setBatching(true);
  d.setRenderer(nullptr);
}

void BM_SpriteFrameBatched(benchmark::State& state) { runFrames(state, true); }
void BM_SpriteFrameOneCallPerSprite(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(BM_SpriteFrameBatched)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameOneCallPerSprite)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
