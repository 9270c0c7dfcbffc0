/*
 * Opens a real SDL window without a display, draws one green scene through the GL renderer and
 * reads the middle pixel back. The renderer needs the window's GL context, so it is created after
 * the view and destroyed before it.
 */
#include "eng/platform/sdl/sdl_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "eng/director.h"
#include "eng/layer.h"
#include "eng/render/gl_renderer.h"
#include "eng/render/gl_texture.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

// The real window code on SDL's offscreen video driver (EGL underneath): no display needed.
class SdlViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // Has to be set before the window is created, since SDL chooses its video driver when video
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    view = eng::SdlView::create("test", {640, 960});
    if (!view) GTEST_SKIP() << "SDL has no offscreen GL ES driver here";
  }
  void TearDown() override {
    // The director holds a plain pointer, so it lets go before the renderer is destroyed. This
    // also runs after a skip, when there is neither renderer nor view.
    if (eng::Director* d = eng::Director::current()) d->setRenderer(nullptr);
    renderer.reset();
    view.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  std::unique_ptr<eng::SdlView> view;
  std::unique_ptr<eng::GlRenderer> renderer;
};

TEST_F(SdlViewTest, WindowHasTheDesignAspectAndDrawsAFrame) {
  eng::Size frame = view->frameSize();
  ASSERT_GT(frame.width, 0);
  EXPECT_NEAR(frame.width / frame.height, 640.0f / 960.0f, 0.01f);
  EXPECT_EQ(eng::Director::instance().frameSize(), frame) << "the window tells the director its size";
  renderer = std::make_unique<eng::GlRenderer>();
  eng::Director::instance().setRenderer(renderer.get());
  auto* scene = eng::Scene::create();
  scene->addChild(eng::ColorLayer::create({0, 255, 0, 255}));
  env.runScene(scene);
  // Read before present, because the back buffer's content is not guaranteed after the swap.
  eng::Image shot = eng::readFramebuffer(static_cast<int>(frame.width), static_cast<int>(frame.height));
  const std::uint8_t* p = shot.at(static_cast<int>(frame.width) / 2, static_cast<int>(frame.height) / 2);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[0], 0);
  view->present();
  EXPECT_TRUE(view->pollEvents());
}

}  // namespace
