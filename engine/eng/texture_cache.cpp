#include "eng/texture_cache.h"

#include <vector>

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {
TextureCache* g_cache = nullptr;
}  // namespace

TextureCache& TextureCache::instance() {
  if (!g_cache) {
    g_cache = new TextureCache();
    registerResetHook(&TextureCache::destroy);
  }
  return *g_cache;
}

void TextureCache::destroy() {
  delete g_cache;
  g_cache = nullptr;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& path) const {
  return FileUtils::instance().fullPathForFilename(path);
}

Texture* TextureCache::addImage(const std::string& path) {
  if (path.empty()) {
    log("TextureCache: no image file name given");
    return nullptr;
  }
  std::string key = keyFor(path);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  bool ok = false;
  std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(key, &ok);
  if (!ok) {
    log("TextureCache: cannot read image \"%s\"", path.c_str());
    return nullptr;
  }
  ImageInfo info;
  std::string why;
  if (!readImageInfo(bytes, &info, &why)) {
    log("TextureCache: cannot load image \"%s\": %s", path.c_str(), why.c_str());
    return nullptr;
  }
  // Held by the cache alone (not autoreleased), so that it counts as unused at once.
  auto* texture = new Texture();
  texture->init(key, info);
  textures_[key] = texture;
  texture->release();
  if (TextureUploader* uploader = textureUploader()) uploader->upload(*texture, bytes);
  return texture;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
  auto it = textures_.find(keyFor(path));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  if (!texture) return;
  auto it = textures_.find(texture->key());
  if (it != textures_.end() && it->second.get() == texture) textures_.erase(it);
}

void TextureCache::removeTextureForKey(const std::string& path) { textures_.erase(keyFor(path)); }

void TextureCache::removeUnusedTextures() {
  // A texture whose only reference is the cache's own is in use nowhere.
  std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace eng
