/*
 * Turns image bytes into premultiplied RGBA, choosing the decoder by the leading bytes and not by
 * the file extension. Both loaders only fetch bytes and end in decodeImage(), where the name
 * serves the log alone.
 */
#include "eng/image/image_decoder.h"

#include <cstring>

#include "eng/file_utils.h"
#include "eng/image/jpeg_decoder.h"
#include "eng/image/png_codec.h"
#include "eng/image/pvr_decoder.h"
#include "eng/log.h"

namespace eng {

std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size, const std::string& name) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::optional<Image> image;
  // Each test checks the size before it looks at the data, so short or empty input falls through
  // to the log line.
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
    image = decodePng(data, size, name);
  } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    image = decodeJpeg(data, size, name);
  } else if (isCcz(data, size)) {
    image = decodePvrCcz(data, size, name);
  } else if (isPvr(data, size)) {
    image = decodePvr(data, size, name);
  } else {
    log("image: \"%s\" is not a PNG, JPEG or PVR image (%zu bytes)", name.c_str(), size);
    return std::nullopt;
  }
  // Does nothing for decoders that already return premultiplied pixels; PNG data is converted
  // here.
  if (image) image->premultiply();
  return image;
}

std::optional<Image> loadImageFile(const std::string& name) {
  bool ok = false;
  // The ok flag, not an empty result, tells a failed read from an empty file.
  std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(name, &ok);
  if (!ok) {
    log("image: cannot read \"%s\"", name.c_str());
    return std::nullopt;
  }
  return decodeImage(bytes, name);
}

std::optional<Image> loadImagePath(const std::string& path, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  if (!FileUtils::readRegularFile(path, bytes)) {
    log("image: cannot read \"%s\"", name.c_str());
    return std::nullopt;
  }
  return decodeImage(bytes, name);
}

}  // namespace eng
