/*
 * Reads and writes PNG through libpng's png_image interface, with RGBA bytes on both sides.
 * Decoding goes in two stages, header then pixels, so the size can be checked in between. Writing
 * to a file and to memory share writerFor() for the description of the picture.
 */
#include "eng/image/png_codec.h"

#include <png.h>

#include <cstring>

#include "eng/log.h"

namespace eng {

// The simplified libpng API keeps its error jumps inside libpng, so no jump crosses our frames.
std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, const std::string& name) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    log("image: \"%s\" is a damaged PNG (%s)", name.c_str(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // Set after the header is read, since that step fills in the file's own format. PNG_IMAGE_SIZE
  // and the final read both follow the format chosen here.
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  if (!isDecodableSize(png.width, png.height)) {
    log("image: \"%s\" has an unsupported PNG size %u x %u", name.c_str(), png.width, png.height);
    png_image_free(&png);
    return std::nullopt;
  }
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows packed without gaps, top row first. No background colour is
  // needed because the output keeps its alpha.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    log("image: \"%s\" is a damaged PNG (%s)", name.c_str(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // premultiplied is still false here, which fits PNG's straight colour.
  return image;
}

namespace {
png_image writerFor(const Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  return png;
}
}  // namespace

bool writePng(const Image& source, const std::string& path) {
  // The source is const, so a premultiplied image is converted in a copy; a straight one is
  // written from its own pixels without copying.
  Image straight;
  const Image* chosen = &source;
  if (source.premultiplied) {
    straight = source;
    straight.unpremultiply();
    chosen = &straight;
  }
  const Image& image = *chosen;
  png_image png = writerFor(image);
  // The pixel count is checked first because libpng trusts width and height and would read past a
  // short buffer.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4 ||
      !png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    log("image: cannot write PNG \"%s\" (%s)", path.c_str(), image.empty() ? "empty image" : png.message);
    return false;
  }
  return true;
}

std::optional<std::string> encodePng(const Image& image) {
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return std::nullopt;
  }
  png_image png = writerFor(image);
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the encoded size; the second call fills a string of
  // that size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

}  // namespace eng
