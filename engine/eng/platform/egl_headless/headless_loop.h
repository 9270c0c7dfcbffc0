// A run without a display: the application launched on a headless GL view, a number of frames
// stepped at the director's interval, the last one saved as PNG.
#pragma once

#include <string>

namespace eng {

class Application;

// Runs app for frames frames of a width x height frame (0 x 0: 640 x 960) and writes the last
// frame to pngPath (none when empty). Exit code: 0, or 1 when no GL context or no PNG could be made.
int runHeadless(Application& app, int frames, const std::string& pngPath, int width = 0, int height = 0);

}  // namespace eng
