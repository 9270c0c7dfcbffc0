// Test kit: a headless GL screen for drawing tests. The view and the GL renderer are installed in
// the director while it lives; each frame can be read back and looked at by design point.
#pragma once

#include <memory>
#include <string>

#include "eng/geometry.h"
#include "eng/image/image.h"

namespace eng {
class GlRenderer;
class HeadlessView;
}  // namespace eng

namespace eng::testkit {

class TestEnvironment;

class HeadlessScreen {
 public:
  // A view of width x height pixels and the GL renderer, installed in the director with that frame
  // size. Where no EGL context can be made, ok() is false and nothing is installed.
  HeadlessScreen(int width, int height);
  // Takes both out of the director and ends the renderer, then resets every singleton while the
  // context is current, so that textures and programs are freed in it.
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // False where no EGL context could be made (the test skips).
  bool ok() const { return view_ != nullptr; }
  HeadlessView* view() const { return view_.get(); }
  GlRenderer* renderer() const { return renderer_.get(); }
  // Steps env one frame and reads what it drew (rows top down).
  Image frame(TestEnvironment& env) const;
  // What the last frame drew, without stepping.
  Image read() const;
  // Saves the last frame drawn as `name` in the writable folder, and in $TW_SCREENSHOT_DIR when
  // that is set; whether the first save worked.
  bool save(const TestEnvironment& env, const std::string& name) const;
  // Frames are drawn, or not (faster while a test only plays).
  void drawing(bool on) const;
  // The pixel of a frame at design point p (origin lower-left).
  static Color4B pixelAt(const Image& frame, Vec2 p);
  // Colour channels within `tolerance` of each other (GPU rounding); alpha is not compared.
  static bool near(Color4B got, Color4B want, int tolerance = 3);

 private:
  std::unique_ptr<HeadlessView> view_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace eng::testkit
