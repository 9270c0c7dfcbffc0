// The stand-in host's questions in a window: a desktop message box through SDL, over the game's
// window, that blocks the game's thread until the person answers (as a modal dialog would); the
// game's clock then goes on from where it stood.
#pragma once

#include "stand_in_host.h"

// Shows the question over the window of the current GL context; the index of the button pressed
// (Escape or closing the box: the last button), or -1 when SDL cannot show a box.
int askInMessageBox(const StandInHost::Question& question);
