// JPEG reading (libjpeg).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "eng/image/image.h"

namespace eng {

// Decodes JPEG bytes to opaque RGBA; a damaged file gives nullopt and one log line naming `name`.
std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace eng
