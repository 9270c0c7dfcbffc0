// The files of a sprite sheet: the frame list as an XML property list (format 2) and the page as
// PNG or as PVR v3 RGBA8888 inside a zlib "CCZ!" wrapper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

struct PlacedFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, top-left origin
};

// Frame list naming textureFile (a name next to the list) of pageW x pageH pixels.
std::string sheetPlist(const std::vector<PlacedFrame>& frames, const std::string& textureFile, int pageW, int pageH);
// PNG bytes of the canvas; nothing when encoding fails.
std::optional<std::string> pngBytes(const Canvas& canvas);
// "CCZ!" header (zlib, version 2, payload length) and the deflated PVR v3 texture of the canvas.
std::optional<std::string> pvrCczBytes(const Canvas& canvas);
// Escapes &, <, > and quotes for XML text.
std::string xmlEscape(const std::string& text);
// Writes bytes to path, making its folders; false with a reason on failure.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace artgen
