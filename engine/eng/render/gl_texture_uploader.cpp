/*
 * Turns image file bytes into a GL texture and records its name in the Texture; upload decodes and
 * passes the pixels on to uploadDecoded.
 */
#include "eng/render/gl_texture_uploader.h"

#include "eng/image/image_decoder.h"
#include "eng/log.h"
#include "eng/render/gl_texture.h"

namespace eng {

void GlTextureUploader::upload(Texture& texture, const std::vector<std::uint8_t>& fileBytes) {
  std::optional<Image> image = decodeImage(fileBytes, texture.key());
  if (image) uploadDecoded(texture, std::move(*image));
}

void GlTextureUploader::uploadDecoded(Texture& texture, Image&& pixels) {
  // A size mismatch is only logged; the upload goes on with the decoded size.
  if (pixels.width != texture.pixelsWide() || pixels.height != texture.pixelsHigh()) {
    log("texture: \"%s\" decodes to %d x %d, its header said %d x %d", texture.key().c_str(), pixels.width,
        pixels.height, texture.pixelsWide(), texture.pixelsHigh());
  }
  texture.setGlName(uploadTexture(std::move(pixels)));
}

void GlTextureUploader::destroy(unsigned glName) { deleteTexture(glName); }

}  // namespace eng
