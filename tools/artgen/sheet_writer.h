// The files of a sprite sheet: the frame list as an XML property list (format 2) and the page as
// PNG or as PVR v3 RGBA8888 inside a zlib "CCZ!" wrapper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/image/image.h"

namespace artgen {

// A frame on its page: the rectangle it takes there, and where that rectangle lies in the frame's
// own box (a frame is trimmed to its drawn pixels).
struct PlacedFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, top-left origin
  int left = 0, top = 0;                    // the rectangle's corner in the frame's box
  int sourceWidth = 0, sourceHeight = 0;    // the frame's box (0: the rectangle's own size)
};

// Frame list naming textureFile (a name next to the list) of pageW x pageH pixels.
std::string sheetPlist(const std::vector<PlacedFrame>& frames, const std::string& textureFile, int pageW, int pageH);
// PNG bytes of straight-alpha pixels; nothing when encoding fails.
std::optional<std::string> pngBytes(const eng::Image& image);
// "CCZ!" header (zlib, version 2, payload length) and the deflated PVR v3 texture of the pixels.
std::optional<std::string> pvrCczBytes(const eng::Image& image);
// Escapes &, <, > and quotes for XML text.
std::string xmlEscape(const std::string& text);
// Writes bytes to path, making its folders; false with a reason on failure.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace artgen
