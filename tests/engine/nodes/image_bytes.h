// Tiny image files made in memory for the resource tests.
#pragma once

#include <string>

namespace tw::nodes {

// An RGBA PNG of w x h pixels.
std::string pngBytes(int w, int h);
// A greyscale JPEG of w x h pixels.
std::string jpegBytes(int w, int h);
// A ".pvr.ccz": the CCZ header and a zlib-packed PVR header of version 3 (or 2) for w x h.
std::string pvrCczBytes(int w, int h, int pvrVersion = 3);

}  // namespace tw::nodes
