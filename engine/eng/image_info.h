// Kind and pixel size of an image file, read from its header without decoding the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class ImageFormat { Unknown, Png, Jpeg, PvrCcz };

struct ImageInfo {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// Reads the format (by content, not by name) and size of a PNG, a JPEG or a zlib-packed PVR
// (".pvr.ccz", PVR version 2 or 3). False, with a short reason in *error, for anything else or a
// damaged header.
bool readImageInfo(const std::vector<std::uint8_t>& bytes, ImageInfo* info, std::string* error);

}  // namespace eng
