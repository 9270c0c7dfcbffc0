// Fixture for the engine's drawing tests: a headless GL view and renderer of a small frame,
// installed in the director (DrawingTest), and PNG writers for their inputs.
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
#include "support/drawing_test.h"
#include "support/engine_test.h"

namespace tw {

// 160 x 240 pixels: a quarter of the 640 x 960 design in each direction.
class GlTest : public DrawingTest<EngineTest, 160, 240> {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 240;

  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    view = screen->view();
    renderer = screen->renderer();
  }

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
