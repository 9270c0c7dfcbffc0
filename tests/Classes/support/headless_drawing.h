// A headless 640 x 960 GL view (one pixel per design point) with the GL renderer, installed in the
// director, for the game's drawing tests; and the pixel reads those tests make of its frames.
// Screens saved with `save` go to the writable folder and, when TW_SCREENSHOT_DIR names a folder,
// there too: the contact sheet (tools/contact_sheet) collects every screen from there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "eng/director.h"
#include "eng/image/image.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class HeadlessDrawing {
 public:
  // Makes the view and the renderer and installs both; false where no EGL context can be made.
  bool start() {
    view = eng::HeadlessView::create(640, 960);
    if (!view) return false;
    renderer = std::make_unique<eng::GlRenderer>();
    eng::Director& d = eng::Director::instance();
    d.setFrameSize(view->frameSize());
    d.setView(view.get());
    d.setRenderer(renderer.get());
    return true;
  }
  // Uninstalls both; the singletons go first, so that their textures and programs are deleted
  // while the context is current. Nothing when start failed.
  void stop() {
    if (!view) return;
    if (eng::Director* d = eng::Director::current()) {
      d->setRenderer(nullptr);
      d->setView(nullptr);
    }
    eng::resetAllSingletons();
    renderer.reset();
    view.reset();
  }
  bool started() const { return view != nullptr; }

  // Saves what the last frame drew as `name` (a PNG file name) under the writable folder and the
  // screenshot folder; false when it cannot be written.
  bool save(const eng::testkit::TestEnvironment& env, const std::string& name) const {
    if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view->savePng(std::string(dir) + "/" + name);
    return view->savePng(env.writablePath() + name);
  }

  // Pixel at design point p (origin lower-left) of a frame read from the view.
  static eng::Color4B pixelAt(const eng::Image& frame, eng::Vec2 p) {
    const std::uint8_t* px = frame.at(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
  }
  // Colour channels within 3 of each other (GPU rounding); alpha is not compared.
  static ::testing::AssertionResult near(eng::Color4B got, eng::Color4B want) {
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                         << ")";
  }

  std::unique_ptr<eng::HeadlessView> view;
  std::unique_ptr<eng::GlRenderer> renderer;
};

}  // namespace tw
