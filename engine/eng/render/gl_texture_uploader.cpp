#include "eng/render/gl_texture_uploader.h"

#include "eng/image/image_decoder.h"
#include "eng/log.h"
#include "eng/render/gl_texture.h"

namespace eng {

void GlTextureUploader::upload(Texture& texture, const std::vector<std::uint8_t>& fileBytes) {
  std::optional<Image> image = decodeImage(fileBytes, texture.key());
  if (image) uploadDecoded(texture, *image);
}

void GlTextureUploader::uploadDecoded(Texture& texture, const Image& pixels) {
  const Image* image = &pixels;
  if (image->width != texture.pixelsWide() || image->height != texture.pixelsHigh()) {
    log("texture: \"%s\" decodes to %d x %d, its header said %d x %d", texture.key().c_str(), image->width,
        image->height, texture.pixelsWide(), texture.pixelsHigh());
  }
  texture.setGlName(uploadTexture(*image));
}

void GlTextureUploader::destroy(unsigned glName) { deleteTexture(glName); }

}  // namespace eng
