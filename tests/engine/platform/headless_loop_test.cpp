/*
 * Runs a small application through the headless loop from launch to the saved picture and checks
 * the exit code, the frame count and a few pixels. The picture is read back from the PNG, so
 * drawing, reading the frame and encoding are covered together. A second run declines the launch
 * and must leave nothing behind.
 */
#include "eng/platform/egl_headless/headless_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/layer.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

// Starts on a blue scene with a red square in the lower-left quarter; counts its frames.
struct SquareApp : eng::Application {
  int frames = 0;
  // When false, the launch returns before any scene exists.
  bool accept = true;
  bool applicationDidFinishLaunching() override {
    if (!accept) return false;
    auto& d = eng::Director::instance();
    d.setDesignResolution({640, 960}, eng::ResolutionPolicy::FixedWidth);
    auto* scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({0, 0, 255, 255}));
    auto* square = eng::ColorLayer::create({255, 0, 0, 255}, 320, 480);
    scene->addChild(square);
    // With interval 0 and endless repeats the counter rises once in each frame the scene runs.
    scene->scheduleKeyed(
        "count", [this](float) { ++frames; }, 0, eng::kRepeatForever, 0);
    d.runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

class HeadlessLoopTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // The tiny view is only a probe for a working EGL context; the loop is given its own size
    // later.
    if (!eng::HeadlessView::create(4, 4)) GTEST_SKIP() << "no headless EGL context here";
  }
};

TEST_F(HeadlessLoopTest, LaunchesStepsTheFramesAndSavesTheLastAsPng) {
  SquareApp app;
  std::string png = env.writablePath() + "shot.png";
  // 64 x 96 is a tenth of the design, so the red square covers columns 0 to 31 and rows 48 to 95
  // of the picture.
  ASSERT_EQ(eng::runHeadless(app, 3, png, 64, 96), 0);
  EXPECT_EQ(app.frames, 3) << "the scene enters in the first frame and ticks in each";
  auto shot = eng::loadImageFile(png);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 64);
  ASSERT_EQ(shot->height, 96);
  // Alpha is left out of the comparison.
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = shot->at(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(rgb(10, 90), "255,0,0");  // lower left (PNG rows run downwards)
  EXPECT_EQ(rgb(50, 90), "0,0,255");
  EXPECT_EQ(rgb(10, 10), "0,0,255");
}

TEST_F(HeadlessLoopTest, DeclinedLaunchRunsNoFrameAndWritesNothing) {
  SquareApp app;
  app.accept = false;
  std::string png = env.writablePath() + "none.png";
  // Declining is not an error: the exit code is still 0.
  EXPECT_EQ(eng::runHeadless(app, 3, png, 64, 96), 0);
  EXPECT_EQ(app.frames, 0);
  EXPECT_FALSE(eng::FileUtils::instance().isFileExist(png));
  EXPECT_EQ(env.logCount("app: launch declined"), 1);
}

}  // namespace
