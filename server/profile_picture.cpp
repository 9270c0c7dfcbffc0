/*
 * Draws a disc on a plain ground in two colours and encodes it as PNG in memory. A hash of the
 * user id gives the ground colour, and the disc colour is derived from that. The pixels are filled
 * first, then libpng writes them row by row through appendBytes() into the returned string.
 */
#include "profile_picture.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace gameserver {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing. Given a null pointer instead, libpng would take its default flush,
// which expects a FILE.
void noFlush(png_structp) {}

}  // namespace

std::string ProfilePicture::pngFor(const std::string& userId) {
  // FNV-1a of the id picks the two colours of the photo.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : userId) hash = (hash ^ c) * 16777619u;
  // Each channel takes its own seven bits of the hash, giving 64 to 191.
  const std::array<std::uint8_t, 3> back{static_cast<std::uint8_t>(64 + (hash & 127)),
                                         static_cast<std::uint8_t>(64 + ((hash >> 7) & 127)),
                                         static_cast<std::uint8_t>(64 + ((hash >> 14) & 127))};
  // The disc gets 223 where the ground has 64, and 160 where it has 191 (191 / 2 is 95).
  const std::array<std::uint8_t, 3> face{static_cast<std::uint8_t>(255 - back[0] / 2),
                                         static_cast<std::uint8_t>(255 - back[1] / 2),
                                         static_cast<std::uint8_t>(255 - back[2] / 2)};
  std::vector<std::uint8_t> pixels(kSide * kSide * 3);
  const int centre = kSide / 2;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - centre, dy = y - centre;
      // With the centre at 40, the disc spans pixels 10 to 70 both ways.
      const bool inFace = dx * dx + dy * dy <= 30 * 30;
      const auto& colour = inFace ? face : back;
      std::uint8_t* p = &pixels[(y * kSide + x) * 3];
      p[0] = colour[0];
      p[1] = colour[1];
      p[2] = colour[2];
    }
  }

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: cannot make a writer");
  }
  // libpng reports errors by jumping back here. pixels and out are made before this point, so the
  // throw still destroys them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: cannot encode the photo");
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSide; ++y) png_write_row(png, &pixels[y * kSide * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace gameserver
