/*
 * Reads the pixel size of an image held in memory by looking at its first bytes, then handing the
 * buffer to one of three header readers. The PNG and JPEG readers drive libpng and libjpeg, whose
 * errors come back by longjmp through small error handlers that keep the message. The PVR.CCZ
 * reader inflates just enough to see the texture header and picks the size out by offset. All
 * three fill a local ImageInfo and a reason text; readImageInfo checks the size and only then
 * passes the result to the caller.
 */
#include "eng/image_info.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// ---- PNG ---------------------------------------------------------------------------------------

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  // Bytes handed out so far. It never passes size, so size - pos in pngRead cannot wrap.
  std::size_t pos;
  char message[128];
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // png_error does not return: it ends in pngError and jumps back to readPng, so the copy below
  // never runs past the buffer.
  if (src->size - src->pos < count) png_error(png, "truncated file");
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

// libpng requires that an error handler never returns, hence the jump. The message is cut to fit
// the buffer in PngSource, which outlives the jump.
void pngError(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

// Plain C frame: libpng reports errors by longjmp, so nothing here has a destructor.
bool readPng(const std::vector<std::uint8_t>& bytes, ImageInfo* info, std::string* error) {
  PngSource src{bytes.data(), bytes.size(), 0, {0}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngError, pngWarning);
  if (!png) return false;
  png_infop pinfo = png_create_info_struct(png);
  if (!pinfo) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Must be set before reading starts; an error in any call below lands here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &pinfo, nullptr);
    *error = std::string("damaged PNG header: ") + src.message;
    return false;
  }
  png_set_read_fn(png, &src, pngRead);
  // Reads the chunks ahead of the image data; no pixels are decoded.
  png_read_info(png, pinfo);
  info->width = static_cast<int>(png_get_image_width(png, pinfo));
  info->height = static_cast<int>(png_get_image_height(png, pinfo));
  png_destroy_read_struct(&png, &pinfo, nullptr);
  return true;
}

// ---- JPEG --------------------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: jpegExit casts the jpeg_error_mgr pointer in cinfo back to
  // JpegError.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // libjpeg's own error_exit ends the process; this returns control to readJpeg instead.
  std::longjmp(err->jump, 1);
}

void jpegMessage(j_common_ptr) {}

bool readJpeg(const std::vector<std::uint8_t>& bytes, ImageInfo* info, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // Fills in the default handlers, so the two replacements have to come after it.
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = jpegExit;
  err.base.output_message = jpegMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    *error = std::string("damaged JPEG header: ") + err.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  info->width = static_cast<int>(cinfo.image_width);
  info->height = static_cast<int>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- PVR in a CCZ wrapper ----------------------------------------------------------------------

std::uint32_t bigEndian32(const std::uint8_t* p) {
  // Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would overflow
  // int. Bytes 00 00 00 34 give 52.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t bigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t littleEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The CCZ header: "CCZ!", compression type (0 = zlib), version, reserved, unpacked length, all
// big-endian, 16 bytes; zlib data follows. Only the 52-byte PVR header is inflated.
bool readPvrCcz(const std::vector<std::uint8_t>& bytes, ImageInfo* info, std::string* error) {
  constexpr std::size_t kCczHeader = 16;
  constexpr std::size_t kPvrHeader = 52;
  if (bytes.size() < kCczHeader) {
    *error = "truncated CCZ header";
    return false;
  }
  const std::uint8_t* h = bytes.data();
  if (bigEndian16(h + 4) != 0) {
    *error = "CCZ compression other than zlib";
    return false;
  }
  if (bigEndian32(h + 12) < kPvrHeader) {
    *error = "CCZ payload too short for a PVR header";
    return false;
  }
  std::uint8_t pvr[kPvrHeader];
  // Zeroed so that zlib uses its default allocators and sees no input yet.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    *error = "zlib initialisation failed";
    return false;
  }
  z.next_in = const_cast<Bytef*>(h + kCczHeader);
  z.avail_in = static_cast<uInt>(bytes.size() - kCczHeader);
  z.next_out = pvr;
  z.avail_out = kPvrHeader;
  // The loop ends when 52 bytes are out, the stream ends, or inflate reports an error, which
  // includes running out of input.
  int rc = Z_OK;
  while (z.avail_out > 0 && rc == Z_OK) rc = inflate(&z, Z_SYNC_FLUSH);
  std::size_t got = kPvrHeader - z.avail_out;
  inflateEnd(&z);
  if (got < kPvrHeader) {
    *error = "damaged CCZ data";
    return false;
  }
  if (littleEndian32(pvr) == 0x03525650u) {  // "PVR\3": version 3
    // A value of 0x80000000 or more turns negative here and is refused by the size check in
    // readImageInfo.
    info->height = static_cast<int>(littleEndian32(pvr + 24));
    info->width = static_cast<int>(littleEndian32(pvr + 28));
  } else if (littleEndian32(pvr) == kPvrHeader && std::memcmp(pvr + 44, "PVR!", 4) == 0) {  // version 2
    // Version 2 starts with its own header length, 52, and also stores height before width.
    info->height = static_cast<int>(littleEndian32(pvr + 4));
    info->width = static_cast<int>(littleEndian32(pvr + 8));
  } else {
    *error = "CCZ payload is no PVR v2 or v3 texture";
    return false;
  }
  return true;
}

}  // namespace

bool readImageInfo(const std::vector<std::uint8_t>& bytes, ImageInfo* info, std::string* error) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::string why;
  // Filled in place of *info, so a failed read leaves the caller's struct untouched.
  ImageInfo out;
  bool ok = false;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
    out.format = ImageFormat::Png;
    ok = readPng(bytes, &out, &why);
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    out.format = ImageFormat::Jpeg;
    ok = readJpeg(bytes, &out, &why);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "CCZ!", 4) == 0) {
    out.format = ImageFormat::PvrCcz;
    ok = readPvrCcz(bytes, &out, &why);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "CCZp", 4) == 0) {
    why = "encrypted CCZ is not supported";
  } else {
    why = bytes.empty() ? "empty file" : "not a PNG, JPEG or PVR.CCZ image";
  }
  if (ok && (out.width <= 0 || out.height <= 0)) {
    ok = false;
    why = "image of zero size";
  }
  if (ok) {
    *info = out;
  } else if (error) {
    *error = why;
  }
  return ok;
}

}  // namespace eng
