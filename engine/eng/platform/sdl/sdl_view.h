// The desktop window: SDL2 with an OpenGL ES 2.0 context, portrait at the design's aspect, sized
// to fit the screen and resizable.
#pragma once

#include <memory>
#include <string>

#include "eng/geometry.h"
#include "eng/platform/sdl/sdl_event_translator.h"
#include "eng/view.h"

struct SDL_Window;

namespace eng {

class SdlView : public View {
 public:
  // Opens the window with a current GL ES 2.0 context; null, with one log line, when SDL has no
  // video or GL ES. design is the aspect the window takes.
  static std::unique_ptr<SdlView> create(const std::string& title, Size design);
  ~SdlView() override;
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;

  // Drawable size in pixels.
  Size frameSize() const override;
  void setTitle(const std::string& title) override;
  // Swaps the buffers (vertical sync when the driver offers it).
  void present() override;
  // Pumps SDL events into the director; a resize updates the director's frame size. False once
  // the window was closed.
  bool pollEvents() override;
  // Waits up to ms milliseconds for an event (the loop idles this way in the background).
  void waitForEvent(int ms);
  bool inBackground() const { return events_.inBackground(); }

 private:
  SdlView();
  bool init(const std::string& title, Size design);
  void syncFrameSize();

  SDL_Window* window_;
  void* context_;
  SdlEventTranslator events_;
  bool open_;
};

}  // namespace eng
