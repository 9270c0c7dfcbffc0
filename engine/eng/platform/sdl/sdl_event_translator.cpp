#include "eng/platform/sdl/sdl_event_translator.h"

#include <SDL.h>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"

namespace eng {

SdlEventTranslator::SdlEventTranslator()
    : pixelsPerPoint_(1), mouseDown_(false), background_(false), lastX_(0), lastY_(0) {}

bool SdlEventTranslator::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return false;
        case SDL_WINDOWEVENT_MINIMIZED:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          enterForeground();
          break;
        default:
          break;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        mouseDown_ = true;
        lastX_ = event.button.x;
        lastY_ = event.button.y;
        touch(TouchPhase::Began, event.button.x, event.button.y);
      }
      return true;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        lastX_ = event.motion.x;
        lastY_ = event.motion.y;
        touch(TouchPhase::Moved, event.motion.x, event.motion.y);
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        // The dispatcher ends a touch where it last moved: move it to the release point first.
        if (event.button.x != lastX_ || event.button.y != lastY_) {
          touch(TouchPhase::Moved, event.button.x, event.button.y);
        }
        touch(TouchPhase::Ended, event.button.x, event.button.y);
      }
      return true;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        Director::instance().queueInput([] { Director::instance().eventDispatcher().handleKey(KeyCode::Back, false); });
      }
      return true;
    default:
      return true;
  }
}

void SdlEventTranslator::touch(TouchPhase touchPhase, int x, int y) {
  // Converted now, with the frame size the event was seen under.
  Vec2 p = Director::instance().screenToDesign({x * pixelsPerPoint_, y * pixelsPerPoint_});
  Director::instance().queueInput([touchPhase, p] {
    Director::instance().eventDispatcher().handleTouches(touchPhase, {{0, p}});
  });
}

void SdlEventTranslator::enterBackground() {
  if (background_) return;
  background_ = true;
  // A press held into the background loses its release (the window is gone meanwhile): the touch
  // is cancelled now, so that the first click after the return begins a touch of its own.
  if (mouseDown_) {
    mouseDown_ = false;
    touch(TouchPhase::Cancelled, lastX_, lastY_);
  }
  if (Application* app = Application::instance()) app->applicationDidEnterBackground();
  Director::instance().stopAnimation();
}

void SdlEventTranslator::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (Application* app = Application::instance()) app->applicationWillEnterForeground();
  Director::instance().startAnimation();
}

}  // namespace eng
