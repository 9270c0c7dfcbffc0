// Fixture of the drawing tests, over any fixture: a headless GL screen of Width x Height pixels
// (eng::testkit::HeadlessScreen) made before Base's set-up and ended after its tear-down. Where
// no EGL context can be made the test is skipped, saying why; a subclass that sets up more after
// DrawingTest::SetUp() returns when IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "eng/image/image.h"
#include "eng/testkit/headless_screen.h"
#include "support/engine_test.h"

namespace tw {

template <class Base = EngineTest, int Width = 640, int Height = 960>
class DrawingTest : public Base {
 protected:
  void SetUp() override {
    screen = std::make_unique<eng::testkit::HeadlessScreen>(Width, Height);
    if (!screen->ok()) {
      const auto& log = this->env.logLines();
      GTEST_SKIP() << "no headless EGL context here: " << (log.empty() ? "" : log.back());
    }
    Base::SetUp();
  }
  void TearDown() override {
    if (!screen->ok()) return;
    Base::TearDown();
    screen.reset();
  }
  // Steps one frame and reads what it drew.
  eng::Image frame() { return screen->frame(this->env); }
  // The pixel of a frame at design point p (origin lower-left).
  static eng::Color4B pixelAt(const eng::Image& f, eng::Vec2 p) { return eng::testkit::HeadlessScreen::pixelAt(f, p); }

  std::unique_ptr<eng::testkit::HeadlessScreen> screen;
};

}  // namespace tw
