// Fixture for drawing tests: a headless GL view and renderer of a small frame, installed in the
// director. Skips the test, saying why, where no EGL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/image/image.h"
#include "eng/image/png_codec.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/scene.h"
#include "eng/testkit/headless_screen.h"
#include "support/engine_test.h"

namespace tw {

class GlTest : public EngineTest {
 protected:
  // 160 x 240 pixels: a quarter of the 640 x 960 design in each direction.
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 240;

  void SetUp() override {
    screen = std::make_unique<eng::testkit::HeadlessScreen>(kWidth, kHeight);
    if (!screen->ok())
      GTEST_SKIP() << "no headless EGL context here: " << (env.logLines().empty() ? "" : env.logLines().back());
    view = screen->view();
    renderer = screen->renderer();
  }
  void TearDown() override { screen.reset(); }

  // Writes a PNG of w x h pixels (rows top down) under the resource root, colour by colour.
  void writePng(const std::string& name, int w, int h, const std::function<eng::Color4B(int, int)>& at) {
    eng::Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        eng::Color4B c = at(x, y);
        img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
      }
    env.writeResource(name, *eng::encodePng(img));
  }
  // The same from a list of w x h colours.
  void writePng(const std::string& name, int w, int h, const std::vector<eng::Color4B>& pixels) {
    writePng(name, w, h, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * w + x)]; });
  }
  // Runs a scene holding nodes.
  eng::Scene* run(std::vector<eng::Node*> nodes) {
    auto* scene = eng::Scene::create();
    for (eng::Node* n : nodes) scene->addChild(n);
    env.runScene(scene);
    return scene;
  }
  // Steps one frame and reads what it drew.
  eng::Image frame() { return screen->frame(env); }
  // Pixel at design point p (origin lower-left), as drawn by the last frame.
  static eng::Color4B pixelAt(const eng::Image& frame, eng::Vec2 p) {
    return eng::testkit::HeadlessScreen::pixelAt(frame, p);
  }

  std::unique_ptr<eng::testkit::HeadlessScreen> screen;
  eng::HeadlessView* view = nullptr;
  eng::GlRenderer* renderer = nullptr;
};

// Channels within 2 of each other (GPU rounding).
inline ::testing::AssertionResult near(eng::Color4B got, eng::Color4B want) {
  auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                       << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b) << "," << int(want.a) << ")";
}

}  // namespace tw
