/*
 * Checks that the app's headless run saves the same picture that its first scene gives when drawn
 * directly. The saved PNG is decoded, LogoScene is rendered in a new view of the same size, and
 * the pixels must match exactly. Without a headless EGL context the test is skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "HostAppPlatform.h"
#include "Scene/LogoScene.h"
#include "eng/director.h"
#include "eng/image/image_decoder.h"
#include "eng/platform/egl_headless/headless_loop.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

class AppDelegateHeadlessTest : public tw::EngineTest {};

// The start-up's first scene, drawn by the headless run, is the logo scene as the renderer draws it.
TEST_F(AppDelegateHeadlessTest, HeadlessRunDrawsTheFirstSceneToAPng) {
  if (!eng::HeadlessView::create(4, 4)) GTEST_SKIP() << "no headless EGL context here";
  HostAppPlatform platform;
  std::string png = env.writablePath() + "first.png";
  {
    // The inner scope destroys the app before the direct drawing starts; platform is declared
    // outside it and so outlives the app.
    AppDelegate app(&platform);
    ASSERT_EQ(eng::runHeadless(app, 3, png), 0);
  }
  auto shot = eng::loadImageFile(png);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 960);

  // The same scene drawn directly.
  std::unique_ptr<eng::HeadlessView> view = eng::HeadlessView::create(640, 960);
  ASSERT_NE(view, nullptr);
  auto renderer = std::make_unique<eng::GlRenderer>();
  eng::Director& d = eng::Director::instance();
  d.setFrameSize(view->frameSize());
  d.setDesignResolution({AppDelegate::kDesignWidth, AppDelegate::kDesignHeight}, eng::ResolutionPolicy::FixedWidth);
  d.setRenderer(renderer.get());
  env.runScene(LogoScene::scene());
  env.stepFrames(2);
  eng::Image direct = view->readPixels();
  // The director was given a raw pointer, so it is cleared before renderer is destroyed at the end
  // of the test.
  d.setRenderer(nullptr);
  EXPECT_EQ(direct.pixels, shot->pixels);
}

}  // namespace
