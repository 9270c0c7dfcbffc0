/*
 * Holds an image's key, format and size, and registers every live texture so that all can be
 * reloaded together. Creating one uploads nothing: the GL name stays 0 until it is set from
 * outside.
 */
#include "eng/texture.h"

#include <algorithm>
#include <vector>

#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {

namespace {
TextureUploader* g_uploader = nullptr;
// Every live texture, for reloadTextures().
std::vector<Texture*>& liveTextures() {
  // Never deleted, so textures destroyed during process exit can still unregister.
  static auto* live = new std::vector<Texture*>();
  return *live;
}
}  // namespace

// The pointer is not owned, so the uploader must stay alive until it is replaced or set to null.
void setTextureUploader(TextureUploader* uploader) { g_uploader = uploader; }
TextureUploader* textureUploader() { return g_uploader; }

void reloadTextures() {
  // A reloader may make or free textures: walk a copy, and only those still alive.
  const std::vector<Texture*> textures = liveTextures();
  for (Texture* t : textures) {
    const auto& live = liveTextures();
    if (std::find(live.begin(), live.end(), t) != live.end()) t->reload();
  }
}

Texture* Texture::create(const std::string& key, const ImageInfo& info) { return createObject<Texture>(key, info); }

Texture::Texture() : format_(ImageFormat::Unknown), width_(0), height_(0), glName_(0) {
  liveTextures().push_back(this);
}

Texture::~Texture() {
  std::erase(liveTextures(), this);
  if (glName_ != 0 && g_uploader) g_uploader->destroy(glName_);
}

bool Texture::init(const std::string& key, const ImageInfo& info) {
  key_ = key;
  format_ = info.format;
  width_ = info.width;
  height_ = info.height;
  return true;
}

void Texture::reload() {
  // Cleared first, so a failed reload leaves 0 and not a stale name.
  glName_ = 0;
  if (reloader_) {
    reloader_(*this);
    return;
  }
  // Without a reloader, only a key that is an absolute path can be read again.
  if (!g_uploader || key_.empty() || key_.front() != '/') return;
  bool ok = false;
  const std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(key_, &ok);
  if (!ok) {
    log("Texture: cannot read \"%s\" again; it draws nothing", key_.c_str());
    return;
  }
  g_uploader->upload(*this, bytes);
}

}  // namespace eng
