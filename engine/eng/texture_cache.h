// The textures loaded so far, by the absolute path of their image file.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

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
  using AsyncCallback = std::function<void(Texture* texture)>;
  // Reads the image on the loader thread (and decodes it there when a renderer takes pixels),
  // uploads it and calls back on the main thread, in a later frame's
  // queue phase, in order of request, exactly once per request: with the texture, or with null
  // (and one log line) when the image cannot be loaded. The loader thread starts with the first
  // request.
  void addImageAsync(const std::string& path, AsyncCallback callback);
  // Blocks until the loader thread has read every request made so far; their call-backs run in
  // the next frame.
  void waitForAsyncLoads();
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
  // Makes and caches the texture of a read image.
  // Pixels decoded beforehand are handed to the uploader (which may consume them); else the
  // uploader decodes the bytes (none: no pixels).
  Texture* insert(const std::string& key, const ImageInfo& info, const std::vector<std::uint8_t>& bytes,
                  Image* pixels = nullptr);
  struct AsyncJob;
  void loaderLoop();
  void finish(const std::shared_ptr<AsyncJob>& job);

  std::unordered_map<std::string, Ptr<Texture>> textures_;
  // Loader thread and its requests (guarded by mutex_).
  std::thread loader_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<AsyncJob>> jobs_;
  bool busy_;
  bool stopping_;
};

}  // namespace eng
