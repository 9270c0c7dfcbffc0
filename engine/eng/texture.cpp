#include "eng/texture.h"

namespace eng {

namespace {
TextureUploader* g_uploader = nullptr;
}  // namespace

void setTextureUploader(TextureUploader* uploader) { g_uploader = uploader; }
TextureUploader* textureUploader() { return g_uploader; }

Texture* Texture::create(const std::string& key, const ImageInfo& info) { return createObject<Texture>(key, info); }

Texture::Texture() : format_(ImageFormat::Unknown), width_(0), height_(0), glName_(0) {}

Texture::~Texture() {
  if (glName_ != 0 && g_uploader) g_uploader->destroy(glName_);
}

bool Texture::init(const std::string& key, const ImageInfo& info) {
  key_ = key;
  format_ = info.format;
  width_ = info.width;
  height_ = info.height;
  return true;
}

}  // namespace eng
