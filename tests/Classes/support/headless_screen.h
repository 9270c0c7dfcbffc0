// A 640 x 960 headless GL view (one pixel per design point) and renderer installed in the
// director, for the game's drawing tests: frames read back and saved as PNGs (also into
// $TW_SCREENSHOT_DIR when set).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "eng/director.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class HeadlessScreen {
 public:
  // Makes the view and the renderer and installs them; false where no EGL context can be made.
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
  // Uninstalls them; textures and programs go (every singleton is reset) while the context is
  // still current.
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
  // Frames are drawn (or not, which is faster while a test only plays).
  void drawing(bool on) { eng::Director::instance().setRenderer(on ? renderer_.get() : nullptr); }
  // Steps one frame and reads what it drew.
  eng::Image frame(eng::testkit::TestEnvironment& env) {
    env.stepFrames(1);
    return view_->readPixels();
  }
  // Saves the last frame as `name` in the writable folder and in $TW_SCREENSHOT_DIR; whether the
  // first save worked.
  bool save(const eng::testkit::TestEnvironment& env, const std::string& name) {
    if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view_->savePng(std::string(dir) + "/" + name);
    return view_->savePng(env.writablePath() + name);
  }
  // Pixel at design point p (origin lower-left).
  static eng::Color4B pixelAt(const eng::Image& f, eng::Vec2 p) {
    const std::uint8_t* px = f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
  }

 private:
  std::unique_ptr<eng::HeadlessView> view_;
  std::unique_ptr<eng::GlRenderer> renderer_;
};

}  // namespace tw
