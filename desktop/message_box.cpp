#include "message_box.h"

#include <SDL.h>

#include <vector>

#include "eng/director.h"
#include "eng/log.h"

int askInMessageBox(const StandInHost::Question& question) {
  const int count = static_cast<int>(question.buttons.size());
  if (count == 0) return -1;
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (int i = 0; i < count; ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, i, question.buttons[static_cast<std::size_t>(i)].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                               SDL_GL_GetCurrentWindow(),
                               question.title.c_str(),
                               question.text.c_str(),
                               count,
                               buttons.data(),
                               nullptr};
  int pressed = -1;
  const int shown = SDL_ShowMessageBox(&box, &pressed);
  // The game's thread waited here: its next frame counts one frame interval, not the time the
  // person took (the clock restarts as after a time in the background).
  eng::Director& director = eng::Director::instance();
  if (director.isAnimating()) {
    director.stopAnimation();
    director.startAnimation();
  }
  if (shown != 0) {
    eng::log("stand-in host: cannot show a message box (%s)", SDL_GetError());
    return -1;
  }
  // Closed without a button: declined.
  return pressed < 0 ? count - 1 : pressed;
}
