/*
 * Runs the application for a fixed number of steps without a window. The Director borrows the view
 * and the renderer as raw pointers while this function owns them, so the pointers are cleared
 * before either object is destroyed.
 */
#include "eng/platform/egl_headless/headless_loop.h"

#include <memory>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/shutdown.h"

namespace eng {

int runHeadless(Application& app, int frames, const std::string& pngPath, int width, int height) {
  Director& director = Director::instance();
  if (width <= 0 || height <= 0) {
    width = 640;
    height = 960;
  }
  std::unique_ptr<HeadlessView> view = HeadlessView::create(width, height);
  if (!view) return 1;
  auto renderer = std::make_unique<GlRenderer>();
  director.setFrameSize(view->frameSize());
  director.setView(view.get());
  director.setRenderer(renderer.get());
  int code = 0;
  if (app.applicationDidFinishLaunching()) {
    // The frame size stays the surface's whatever the launch set.
    director.setFrameSize(view->frameSize());
    for (int i = 0; i < frames && !director.isEnding(); ++i) {
      // A fixed step: the same frames on every run.
      director.step(static_cast<float>(director.animationInterval()));
      if (renderer->frameDrawn()) view->present();
    }
    // Must come before the teardown, since the pixels live in the view's framebuffer.
    if (!pngPath.empty() && !view->savePng(pngPath)) code = 1;
  } else {
    log("app: launch declined; closing");
  }
  director.setRenderer(nullptr);
  director.setView(nullptr);
  shutdownEngine();
  // The renderer goes before the view, because destroying the view also destroys the GL context.
  renderer.reset();
  view.reset();
  return code;
}

}  // namespace eng
