#include "eng/image/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "eng/log.h"

namespace eng {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder's setjmp. Only trivially destructible objects live between the setjmp and the jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

void onJpegMessage(j_common_ptr) {}  // warnings are not logged

// Decodes into out (sized here); returns false with err->message set on failure.
bool decodeInto(const std::uint8_t* data, std::size_t size, Image* out, JpegError* err) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = onJpegError;
  err->mgr.output_message = onJpegMessage;
  err->message[0] = '\0';
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Refused from the header, before the decoder takes memory for the picture.
  if (!isDecodableSize(info.image_width, info.image_height)) {
    std::snprintf(err->message, sizeof err->message, "unsupported size %u x %u", info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (!isDecodableSize(info.output_width, info.output_height) || info.output_components != 4) {
    std::snprintf(err->message, sizeof err->message, "unsupported size or colour layout");
    jpeg_destroy_decompress(&info);
    return false;
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->pixels.resize(static_cast<std::size_t>(out->width) * out->height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->pixels.data() + static_cast<std::size_t>(info.output_scanline) * out->width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& name) {
  Image image;
  image.premultiplied = true;  // opaque: premultiplied as it stands
  JpegError err;
  if (size == 0 || !decodeInto(data, size, &image, &err)) {
    log("image: \"%s\" is a damaged JPEG (%s)", name.c_str(), size == 0 ? "empty file" : err.message);
    return std::nullopt;
  }
  if (err.mgr.num_warnings > 0) log("image: \"%s\" is a truncated or faulty JPEG; decoded what it holds", name.c_str());
  return image;
}

}  // namespace eng
