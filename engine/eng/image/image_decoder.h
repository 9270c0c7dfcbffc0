// Decoding image files by their content: PNG, JPEG, ".pvr.ccz" and bare PVR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/image/image.h"

namespace eng {

// Decodes bytes by their signature to premultiplied RGBA; unknown or damaged data gives nullopt
// and one log line naming `name`.
std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size, const std::string& name);
inline std::optional<Image> decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return decodeImage(bytes.data(), bytes.size(), name);
}
// Reads a resource through FileUtils and decodes it; a missing file gives nullopt and one log line.
// Main thread (FileUtils resolves the name).
std::optional<Image> loadImageFile(const std::string& name);
// Reads an absolute path and decodes it, logging under `name`. Safe from any thread.
std::optional<Image> loadImagePath(const std::string& path, const std::string& name);

}  // namespace eng
