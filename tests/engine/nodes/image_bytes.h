// Tiny image files made in memory for the resource tests.
#pragma once

#include <cstdint>
#include <string>

namespace tw::nodes {

// An RGBA PNG of w x h pixels.
std::string pngBytes(int w, int h);
// A greyscale JPEG of w x h pixels.
std::string jpegBytes(int w, int h);
// A JPEG of w x h of one colour, with a busy pattern added when busy (so that most of the file is
// image data).
std::string jpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool busy = false);
// A ".pvr.ccz": the CCZ header and a zlib-packed PVR header of version 3 (or 2) for w x h.
std::string pvrCczBytes(int w, int h, int pvrVersion = 3);

}  // namespace tw::nodes
