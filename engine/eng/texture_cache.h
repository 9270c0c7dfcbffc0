// The textures loaded so far, by the absolute path of their image file.
#pragma once

#include <string>
#include <unordered_map>

#include "eng/ptr.h"
#include "eng/texture.h"

namespace eng {

class TextureCache {
 public:
  // The one cache (made on first use; the test kit's reset destroys it).
  static TextureCache& instance();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Texture of an image file (a resource name or an absolute path), loaded on first request. A
  // missing or damaged file gives null and one log line.
  Texture* addImage(const std::string& path);
  // Cached texture of that file, or null (never loads).
  Texture* textureForKey(const std::string& path) const;
  // Drops the cache's reference to the texture (holders keep theirs).
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& path);
  // Drops every texture that only the cache holds.
  void removeUnusedTextures();
  // Drops every texture from the cache.
  void removeAllTextures();
  std::size_t textureCount() const { return textures_.size(); }

 private:
  TextureCache();
  ~TextureCache();
  static void destroy();
  std::string keyFor(const std::string& path) const;

  std::unordered_map<std::string, Ptr<Texture>> textures_;
};

}  // namespace eng
