// A view without a display: a GL ES 2.0 context on Mesa's surfaceless EGL platform, drawing
// into an offscreen framebuffer of the frame size that can be read back or saved as PNG.
#pragma once

#include <memory>
#include <string>

#include "eng/geometry.h"
#include "eng/image/image.h"
#include "eng/view.h"

namespace eng {

class HeadlessView : public View {
 public:
  // Makes the context and a w x h pixel framebuffer (colour RGBA8, depth and stencil) and makes
  // both current; null, with one log line saying why, when EGL cannot give one (no Mesa, no GPU
  // driver at all).
  static std::unique_ptr<HeadlessView> create(int width, int height);
  ~HeadlessView() override;
  HeadlessView(const HeadlessView&) = delete;
  HeadlessView& operator=(const HeadlessView&) = delete;

  Size frameSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  void setTitle(const std::string& title) override { title_ = title; }
  const std::string& title() const { return title_; }
  // Waits for the frame to be drawn (nothing is shown).
  void present() override;
  // No events without a window: always true.
  bool pollEvents() override { return true; }

  // The frame as drawn so far, top row first.
  Image readPixels() const;
  // Writes the frame as a PNG file; false (and one log line) on failure.
  bool savePng(const std::string& path) const;
  // GL renderer string (e.g. "llvmpipe ...").
  std::string glRendererName() const;

 private:
  HeadlessView(int width, int height);
  bool init();

  int width_;
  int height_;
  std::string title_;
  void* display_;
  void* context_;
  unsigned framebuffer_;
  unsigned colorBuffer_;
  unsigned depthStencilBuffer_;
};

}  // namespace eng
