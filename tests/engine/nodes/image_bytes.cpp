/*
 * Makes small PNG, JPEG and CCZ-packed PVR files as strings of bytes, so tests need no image files
 * on disk. The PNG and JPEG makers drive libpng and libjpeg row by row, with output going to
 * memory; both JPEG overloads share one writer and differ in how they fill a row. The PVR maker
 * writes its header fields by hand, packs the result with zlib and puts the CCZ header in front.
 */
#include "image_bytes.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace tw::nodes {

namespace {
// libpng hands over the file in pieces. The I/O pointer is the string given to png_set_write_fn,
// and each piece is appended to it.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}
// Nothing is buffered here, so there is nothing to flush.
void pngFlush(png_structp) {}

// Overwrites four bytes in place, low byte first; b must already reach at + 4.
void putLE32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Appends the low `bytes` bytes of v, high byte first: (2, 2) adds 00 02.
void putBE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::string pngBytes(int w, int h) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row serves for the whole picture: every channel, alpha included, is 0x80.
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 4, 0x80);
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {
// A baseline JPEG (quality 95) of w x h with `components` channels (1: grey, 3: RGB); fill writes
// the samples of row y.
std::string writeJpeg(int w, int h, int components, const std::function<void(unsigned y, JSAMPLE* row)>& fill) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  // With a null buffer and size 0 libjpeg allocates and grows the memory itself. It stays the
  // caller's to free, since jpeg_destroy_compress does not release it.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. The quality comes after,
  // because the defaults would reset it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(components));
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < info.image_height) {
    fill(info.next_scanline, row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Flushes the last bytes and updates mem and size; reading them earlier would give an incomplete
  // file.
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(mem), size);
  jpeg_destroy_compress(&info);
  std::free(mem);
  return out;
}
}  // namespace

std::string jpegBytes(int w, int h) {
  return writeJpeg(w, h, 1, [w](unsigned, JSAMPLE* row) { std::fill(row, row + w, JSAMPLE{100}); });
}

std::string jpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool busy) {
  return writeJpeg(w, h, 3, [=](unsigned y, JSAMPLE* row) {
    for (int x = 0; x < w; ++x) {
      // The noise is 0 to 127 and the same for all three channels: at (1, 1) it is 141 & 0x7F =
      // 13. Sums over 255 wrap in the cast, so 200 + 100 becomes 44.
      const unsigned noise = busy ? (x * 37u + y * 91u + x * y * 13u) & 0x7F : 0;
      row[x * 3] = static_cast<JSAMPLE>(r + noise);
      row[x * 3 + 1] = static_cast<JSAMPLE>(g + noise);
      row[x * 3 + 2] = static_cast<JSAMPLE>(b + noise);
    }
  });
}

std::string pvrCczBytes(int w, int h, int pvrVersion) {
  // The size stays 68 bytes whatever w and h are, so the file suits readers of the header, not a
  // decoder of the full picture.
  std::vector<std::uint8_t> pvr(52 + 16, 0);  // header and a few bytes of "pixels"
  if (pvrVersion == 3) {
    // Stored low byte first this is "PVR" followed by 3.
    putLE32(pvr, 0, 0x03525650u);
    putLE32(pvr, 24, static_cast<std::uint32_t>(h));
    putLE32(pvr, 28, static_cast<std::uint32_t>(w));
  } else {
    putLE32(pvr, 0, 52);
    putLE32(pvr, 4, static_cast<std::uint32_t>(h));
    putLE32(pvr, 8, static_cast<std::uint32_t>(w));
    std::memcpy(pvr.data() + 44, "PVR!", 4);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(pvr.size()));
  std::vector<Bytef> packed(packedSize);
  compress(packed.data(), &packedSize, pvr.data(), static_cast<uLong>(pvr.size()));
  std::string out = "CCZ!";
  putBE(out, 0, 2);  // zlib
  putBE(out, 2, 2);  // version
  putBE(out, 0, 4);  // reserved
  putBE(out, static_cast<std::uint32_t>(pvr.size()), 4);
  out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return out;
}

}  // namespace tw::nodes
