/*
 * Ties a headless GL view and its renderer to the director for the object's lifetime and reads
 * back the pixels drawn. When no view could be made, both pointers stay null and the destructor
 * does nothing; reading, stepping and saving go through the view, so ok() must hold before them.
 */
#include "eng/testkit/headless_screen.h"

#include <cstdlib>

#include "eng/director.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "eng/testkit/test_kit.h"

namespace eng::testkit {

HeadlessScreen::HeadlessScreen(int width, int height) : view_(HeadlessView::create(width, height)) {
  if (!view_) return;
  // The renderer is made only once there is a view, and reaches the director after the frame size
  // and the view.
  renderer_ = std::make_unique<GlRenderer>();
  Director& director = Director::instance();
  director.setFrameSize(view_->frameSize());
  director.setView(view_.get());
  director.setRenderer(renderer_.get());
}

HeadlessScreen::~HeadlessScreen() {
  if (!view_) return;
  if (Director* director = Director::current()) {
    director->setRenderer(nullptr);
    director->setView(nullptr);
  }
  // The renderer's glyph pages refer to the font cache's faces: it goes first. The textures and
  // programs of the singletons then go while the view's context is still current.
  renderer_.reset();
  resetAllSingletons();
  view_.reset();
}

Image HeadlessScreen::frame(TestEnvironment& env) const {
  env.stepFrames(1);
  return view_->readPixels();
}

Image HeadlessScreen::read() const { return view_->readPixels(); }

bool HeadlessScreen::save(const TestEnvironment& env, const std::string& name) const {
  if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view_->savePng(std::string(dir) + "/" + name);
  return view_->savePng(env.writablePath() + name);
}

void HeadlessScreen::drawing(bool on) const { Director::instance().setRenderer(on ? renderer_.get() : nullptr); }

Color4B HeadlessScreen::pixelAt(const Image& frame, Vec2 p) {
  const Size design = Director::instance().designResolution();
  const int x = static_cast<int>(p.x * static_cast<float>(frame.width) / design.width);
  // Image rows run top down, so y is flipped: with a 480x320 design and a 960x640 frame, point
  // (10, 10) is pixel (20, 619). The point must lie inside the design area; y 320 would give row
  // -1.
  const int y = frame.height - 1 - static_cast<int>(p.y * static_cast<float>(frame.height) / design.height);
  const std::uint8_t* px = frame.at(x, y);
  return {px[0], px[1], px[2], px[3]};
}

// The tolerance is inclusive in both directions: with 3, 100 matches 103 but not 104.
bool HeadlessScreen::near(Color4B got, Color4B want, int tolerance) {
  auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

}  // namespace eng::testkit
