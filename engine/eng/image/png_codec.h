// PNG reading and writing (libpng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "eng/image/image.h"

namespace eng {

// Decodes PNG bytes to straight RGBA; a damaged file gives nullopt and one log line naming `name`.
std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, const std::string& name);
// Writes image as an RGBA PNG file at path (straight colour: a premultiplied image is converted);
// false (and one log line) on failure.
bool writePng(const Image& image, const std::string& path);
// Encodes image as PNG bytes; empty on failure.
std::optional<std::string> encodePng(const Image& image);

}  // namespace eng
