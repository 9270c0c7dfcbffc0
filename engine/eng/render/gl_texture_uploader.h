// Gives textures their GL pixels: decodes the image file bytes and uploads them.
#pragma once

#include "eng/texture.h"

namespace eng {

class GlTextureUploader : public TextureUploader {
 public:
  // A damaged file keeps GL name 0 (the decoder logs why); the texture then draws nothing.
  void upload(Texture& texture, const std::vector<std::uint8_t>& fileBytes) override;
  void uploadDecoded(Texture& texture, Image&& pixels) override;
  void destroy(unsigned glName) override;
};

}  // namespace eng
