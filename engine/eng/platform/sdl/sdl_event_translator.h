// Turns SDL events into the engine's input and life-cycle calls: the left mouse button as touch
// id 0, Escape as the back key, minimise and restore as background and foreground (a press held
// into the background is cancelled), closing as quit.
#pragma once

union SDL_Event;

namespace eng {

enum class TouchPhase;

class SdlEventTranslator {
 public:
  SdlEventTranslator();
  // Window points to frame pixels (the drawable is larger on high-density screens).
  void setPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio; }
  // Handles one event; false when it asks the game to end (window closed, quit).
  bool handle(const SDL_Event& event);
  // True while the window is minimised (the game is in the background).
  bool inBackground() const { return background_; }

 private:
  void touch(TouchPhase phase, int x, int y);
  void enterBackground();
  void enterForeground();

  float pixelsPerPoint_;
  bool mouseDown_;
  bool background_;
  // Window point of the mouse's last press or move while down.
  int lastX_;
  int lastY_;
};

}  // namespace eng
