// A battle in progress drawn on the headless GL renderer with the shipped placeholder art (board,
// monsters, missiles, fences and the HUD over the stage background), saved as a PNG.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "hud_fixture.h"

namespace tw {
namespace {

using eng::Color4B;

class HudScreenshotTest : public HudTest {
 protected:
  void SetUp() override {
    view = eng::HeadlessView::create(640, 960);
    if (!view) GTEST_SKIP() << "no headless EGL context here";
    renderer = std::make_unique<eng::GlRenderer>();
    eng::Director& d = eng::Director::instance();
    d.setFrameSize(view->frameSize());
    d.setView(view.get());
    d.setRenderer(renderer.get());
    HudTest::SetUp();
  }
  void TearDown() override {
    if (!view) return;
    HudTest::TearDown();
    if (eng::Director* d = eng::Director::current()) {
      d->setRenderer(nullptr);
      d->setView(nullptr);
    }
    eng::resetAllSingletons();  // textures and programs go while the context is current
    renderer.reset();
    view.reset();
  }
  static Color4B pixelAt(const eng::Image& f, eng::Vec2 p) {
    const std::uint8_t* px = f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
  }
  static bool near(Color4B got, Color4B want) {
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
  }

  // Draws the scene as it stands (no step), batched or one quad a call in the order drawn, and
  // reads the picture.
  eng::Image drawNow(bool batching) {
    renderer->setBatching(batching);
    renderer->requestRedraw();
    renderer->beginFrame();
    eng::Director::instance().runningScene()->visit(*renderer, eng::Transform::identity());
    renderer->endFrame();
    renderer->setBatching(true);
    return view->readPixels();
  }

  std::unique_ptr<eng::HeadlessView> view;
  std::unique_ptr<eng::GlRenderer> renderer;
};

TEST_F(HudScreenshotTest, ABattleInProgressIsDrawnWithBoardMonstersMissilesFencesAndHud) {
  stageScreenshotBattle();
  const eng::Image shot = view->readPixels();

  const std::string path = env.writablePath() + "hud_battle.png";
  ASSERT_TRUE(view->savePng(path));
  if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view->savePng(std::string(dir) + "/hud_battle.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);

  // Colours of the placeholder art (resources/art/manifest.txt).
  const Color4B gaugeBack{0x3e, 0x27, 0x23, 255}, fill{0xfd, 0xd8, 0x35, 255}, red{0xe5, 0x39, 0x35, 255};
  EXPECT_TRUE(near(pixelAt(shot, {600, 700}), gaugeBack));  // score gauge above its fill
  EXPECT_TRUE(near(pixelAt(shot, {8, 850}), gaugeBack));    // turn gauge
  auto count = [&](Color4B c, int y0, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = 0; x < 640; x += 2) hits += near(pixelAt(shot, {float(x), float(y)}), c);
    return hits;
  };
  EXPECT_GT(count(fill, 476, 776), 50);  // the score fill
  EXPECT_GT(count(red, 10, 385), 200);   // red pieces on the board
  // The field above the fences is drawn with more than a handful of colours.
  std::set<std::uint32_t> colours;
  for (int y = 410; y < 960; y += 4)
    for (int x = 50; x < 590; x += 4) {
      const Color4B c = pixelAt(shot, {float(x), float(y)});
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 20u);
}

TEST_F(HudScreenshotTest, BatchesAcrossTheTreeDrawExactlyThePictureOfTheTreeOrder) {
  stageScreenshotBattle();
  // The set piece and the effects that follow it, each frame drawn both ways.
  for (int frame = 0; frame < 5; ++frame) {
    const eng::Image batched = drawNow(true);
    const std::uint32_t batchedCalls = renderer->drawCalls();
    const eng::Image inOrder = drawNow(false);
    const std::uint32_t inOrderCalls = renderer->drawCalls();
    ASSERT_EQ(batched.pixels.size(), inOrder.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < batched.pixels.size(); i += 4)
      differing += std::memcmp(&batched.pixels[i], &inOrder.pixels[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "frame " << frame;
    EXPECT_LT(batchedCalls * 10, inOrderCalls) << "frame " << frame;
    env.stepFrames(6);
  }
}

}  // namespace
}  // namespace tw
