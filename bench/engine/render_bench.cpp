// A frame of sprites from three sheets drawn headless: batched, and one draw call per sprite as the
// baseline, in the same run. Counters: draw calls per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "eng/director.h"
#include "eng/image/image.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/render/gl_texture.h"

namespace {

// Half the side of a sprite, design points (a 48-point piece).
constexpr float kHalf = 24;

struct Placed {
  eng::Transform world;
  unsigned sheet;
  float u0, v0, u1, v1;
  eng::Color4B color;
};

class Stage {
 public:
  static Stage* get() {
    static Stage* stage = [] {
      auto* s = new Stage();
      if (!s->view_) return static_cast<Stage*>(nullptr);
      return s;
    }();
    return stage;
  }

  // sprites in three runs, one per sheet (background, board, interface), each sprite 48 x 48
  // points (0 sprites: the cost of clearing and finishing a frame) at a random place, angle and cell of its sheet.
  std::vector<Placed> scene(int sprites) const {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 640), y(0, 960), angle(0, 6.283f);
    std::uniform_int_distribution<int> cell(0, 7);
    std::vector<Placed> out;
    for (int i = 0; i < sprites; ++i) {
      float a = angle(rng);
      Placed p;
      p.world = {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), x(rng), y(rng)};
      p.sheet = sheets_[static_cast<std::size_t>(i * 3 / sprites)];
      int cx = cell(rng), cy = cell(rng);
      p.u0 = cx / 8.0f;
      p.v0 = cy / 8.0f;
      p.u1 = p.u0 + 1 / 8.0f;
      p.v1 = p.v0 + 1 / 8.0f;
      p.color = {255, 255, 255, static_cast<std::uint8_t>(i % 2 ? 255 : 200)};
      out.push_back(p);
    }
    return out;
  }

  // One frame: a quad per sprite, made as a sprite's draw makes it, then the frame finished.
  void frame(const std::vector<Placed>& sprites, bool batching) {
    renderer_->setBatching(batching);
    renderer_->beginFrame();
    for (const Placed& s : sprites) {
      eng::Quad q;
      q.bl = {s.world.apply({-kHalf, -kHalf}), s.u0, s.v1, s.color};
      q.br = {s.world.apply({kHalf, -kHalf}), s.u1, s.v1, s.color};
      q.tl = {s.world.apply({-kHalf, kHalf}), s.u0, s.v0, s.color};
      q.tr = {s.world.apply({kHalf, kHalf}), s.u1, s.v0, s.color};
      renderer_->drawQuads(s.sheet, &q, 1, eng::BlendFunc::alphaPremultiplied());
    }
    renderer_->endFrame();
    view_->present();
  }

  eng::GlRenderer& renderer() { return *renderer_; }

 private:
  Stage() : view_(eng::HeadlessView::create(640, 960)) {
    if (!view_) return;
    eng::Director::instance().setFrameSize(view_->frameSize());
    renderer_ = std::make_unique<eng::GlRenderer>();
    for (int s = 0; s < 3; ++s) {
      eng::Image sheet;
      sheet.width = sheet.height = 512;
      sheet.pixels.resize(512 * 512 * 4);
      for (std::size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = static_cast<std::uint8_t>(i * (s + 1));
        sheet.pixels[i + 1] = static_cast<std::uint8_t>(i >> 9);
        sheet.pixels[i + 2] = static_cast<std::uint8_t>(80 * s);
        sheet.pixels[i + 3] = 255;
      }
      sheets_[s] = eng::uploadTexture(sheet);
    }
  }

  std::unique_ptr<eng::HeadlessView> view_;
  std::unique_ptr<eng::GlRenderer> renderer_;
  unsigned sheets_[3] = {0, 0, 0};
};

void runFrames(benchmark::State& state, bool batching) {
  Stage* stage = Stage::get();
  if (!stage) {
    state.SkipWithError("no headless EGL context");
    return;
  }
  std::vector<Placed> sprites = stage->scene(static_cast<int>(state.range(0)));
  stage->frame(sprites, batching);  // warm-up: programs and buffers in place
  for (auto _ : state) stage->frame(sprites, batching);
  state.counters["draw_calls"] = stage->renderer().drawCalls();
  state.counters["sprites"] = static_cast<double>(sprites.size());
}

void BM_SpriteFrameBatched(benchmark::State& state) { runFrames(state, true); }
void BM_SpriteFrameOneCallPerSprite(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(BM_SpriteFrameBatched)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameOneCallPerSprite)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
