// A drawn sheet of the UI kit's frames for the drawing tests: each frame of
// resources/art/frames-ui.txt a flat colour of its own, loaded through the test kit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/testkit/recorders.h"

namespace tw::ui {

// The frames of frames-ui.txt at their sizes, coloured by `colors` (others a grey of their own).
inline std::vector<eng::testkit::DrawnFrame> uiSheetFrames(const std::map<std::string, eng::Color4B>& colors) {
  std::vector<eng::testkit::DrawnFrame> frames;
  int n = 0;
  for (const eng::testkit::ArtFrame& f : eng::testkit::artFrames("frames-ui.txt")) {
    auto it = colors.find(f.name);
    const auto grey = static_cast<std::uint8_t>(90 + (n++ * 37) % 120);
    frames.push_back(
        {f.name, f.width, f.height, it != colors.end() ? it->second : eng::Color4B(grey, grey, grey, 255)});
  }
  return frames;
}

}  // namespace tw::ui
