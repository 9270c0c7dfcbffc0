// PVR textures (legacy v2 and v3 headers; RGBA8888, RGBA4444 and RGB565 pixels) and their
// zlib-compressed ".pvr.ccz" wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "eng/image/image.h"

namespace eng {

// Decodes the first level of a PVR texture; unsupported or damaged data gives nullopt and one
// log line naming `name`.
std::optional<Image> decodePvr(const std::uint8_t* data, std::size_t size, const std::string& name);
// Unwraps a ".pvr.ccz" file (16-byte "CCZ!" header, zlib payload) and decodes the PVR inside.
std::optional<Image> decodePvrCcz(const std::uint8_t* data, std::size_t size, const std::string& name);
// True when the bytes start with the "CCZ!" magic.
bool isCcz(const std::uint8_t* data, std::size_t size);
// True when the bytes start like a PVR v2 or v3 texture.
bool isPvr(const std::uint8_t* data, std::size_t size);

}  // namespace eng
