// The screen of the game's drawing tests: a headless 640 x 960 view (one pixel per design point)
// with the GL renderer, installed in the director. Its pictures are saved under the writable
// folder and, when TW_SCREENSHOT_DIR names a folder, there too: the contact sheet
// (tools/contact_sheet) collects every screen from there.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "eng/director.h"
#include "eng/geometry.h"
#include "eng/image/image.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class ScreenshotView {
 public:
  // Makes the view and installs it; false where no EGL context can be made (the test skips).
  bool open() {
    view_ = eng::HeadlessView::create(640, 960);
    if (!view_) return false;
    renderer_ = std::make_unique<eng::GlRenderer>();
    eng::Director& d = eng::Director::instance();
    d.setFrameSize(view_->frameSize());
    d.setView(view_.get());
    d.setRenderer(renderer_.get());
    return true;
  }
  // Takes the view out of the director; textures and programs go while the context is current.
  void close() {
    if (!view_) return;
    if (eng::Director* d = eng::Director::current()) {
      d->setRenderer(nullptr);
      d->setView(nullptr);
    }
    eng::resetAllSingletons();
    renderer_.reset();
    view_.reset();
  }
  bool isOpen() const { return view_ != nullptr; }

  // What the last frame drew.
  eng::Image read() const { return view_->readPixels(); }
  // Saves the last frame as `name` (a PNG file name) under the writable folder and the screenshot
  // folder; false when it cannot be written.
  bool save(const eng::testkit::TestEnvironment& env, const std::string& name) const {
    if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view_->savePng(std::string(dir) + "/" + name);
    return view_->savePng(env.writablePath() + name);
  }

  // The pixel at design point p (origin lower-left).
  static eng::Color4B pixelAt(const eng::Image& f, eng::Vec2 p) {
    const std::uint8_t* px = f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
  }
  // Channels within `tolerance` of each other (GPU rounding).
  static bool near(eng::Color4B got, eng::Color4B want, int tolerance = 3) {
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
  }

 private:
  std::unique_ptr<eng::HeadlessView> view_;
  std::unique_ptr<eng::GlRenderer> renderer_;
};

}  // namespace tw
