#include "image_bytes.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tw::nodes {

namespace {
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}
void pngFlush(png_structp) {}

void putLE32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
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
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 4, 0x80);
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string jpegBytes(int w, int h) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w), 100);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(mem), size);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

std::string pvrCczBytes(int w, int h, int pvrVersion) {
  std::vector<std::uint8_t> pvr(52 + 16, 0);  // header and a few bytes of "pixels"
  if (pvrVersion == 3) {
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
