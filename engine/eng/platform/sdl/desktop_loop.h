// The desktop game loop: window, renderer and sound, the application's launch, then frames at
// the director's interval until the window closes or the game ends.
#pragma once

#include <string>

namespace eng {

class Application;

// Runs app in a window titled title; returns the process exit code (0 after a clean close, 1 when
// no window could be opened).
int runDesktop(Application& app, const std::string& title);

}  // namespace eng
