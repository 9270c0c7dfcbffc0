#include "eng/texture_cache.h"

#include <vector>

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {
TextureCache* g_cache = nullptr;
// Bumped when the cache is destroyed: completions of an older cache are dropped.
std::uint64_t g_generation = 0;
}  // namespace

struct TextureCache::AsyncJob {
  std::string path;
  std::string key;
  bool cached = false;  // already in the cache at request time: nothing to read
  AsyncCallback callback;
  std::uint64_t generation = 0;
  // The queue of the director the load was asked under; a result after it closed is dropped.
  std::shared_ptr<MainQueue> queue;
  // Filled by the loader thread.
  bool ok = false;
  std::string why;
  ImageInfo info;
  std::vector<std::uint8_t> bytes;
  // Decoded on the loader thread when an uploader was installed at request time.
  bool decode = false;
  std::optional<Image> pixels;
};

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
  ++g_generation;
}

TextureCache::TextureCache() : busy_(false), stopping_(false) {}

TextureCache::~TextureCache() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (loader_.joinable()) loader_.join();
}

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
  return insert(key, info, bytes);
}

Texture* TextureCache::insert(const std::string& key, const ImageInfo& info, const std::vector<std::uint8_t>& bytes,
                              Image* pixels) {
  // Held by the cache alone (not autoreleased), so that it counts as unused at once.
  auto* texture = new Texture();
  texture->init(key, info);
  textures_[key] = texture;
  texture->release();
  if (TextureUploader* uploader = textureUploader()) {
    if (pixels) {
      uploader->uploadDecoded(*texture, std::move(*pixels));
    } else if (!bytes.empty()) {
      uploader->upload(*texture, bytes);
    }
  }
  return texture;
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
  auto job = std::make_shared<AsyncJob>();
  job->path = path;
  job->key = path.empty() ? std::string() : keyFor(path);
  job->cached = textures_.count(job->key) > 0;
  job->callback = std::move(callback);
  job->generation = g_generation;
  job->queue = Director::instance().sharedMainQueue();
  job->decode = textureUploader() != nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!loader_.joinable()) loader_ = std::thread(&TextureCache::loaderLoop, this);
  }
  wake_.notify_one();
}

void TextureCache::waitForAsyncLoads() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stopping_; });
}

// Loader thread: reads each file (its path was resolved on the main thread) and its header, and
// posts the result to the main thread, in order of request.
void TextureCache::loaderLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::shared_ptr<AsyncJob> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    if (!job->cached && !job->key.empty()) {
      if (FileUtils::readRegularFile(job->key, job->bytes)) {
        job->ok = readImageInfo(job->bytes, &job->info, &job->why);
        if (!job->ok) job->why = "cannot load image \"" + job->path + "\": " + job->why;
        // A damaged body is logged here by the decoder; the texture then keeps no pixels, as
        // with addImage.
        if (job->ok && job->decode) {
          job->pixels = decodeImage(job->bytes, job->key);
          // Decoded: the file's bytes are not needed any more (a failed decode keeps none either).
          std::vector<std::uint8_t>().swap(job->bytes);
        }
      } else {
        job->why = "cannot read image \"" + job->path + "\"";
      }
    }
    job->queue->post([job] {
      if (g_cache && job->generation == g_generation) g_cache->finish(job);
    });
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void TextureCache::finish(const std::shared_ptr<AsyncJob>& job) {
  Texture* texture = nullptr;
  if (auto it = textures_.find(job->key); it != textures_.end()) {
    texture = it->second.get();
  } else if (job->ok) {
    // A body that failed to decode on the loader thread (logged there) gives a texture without
    // pixels, as with addImage: no bytes are handed on to decode again.
    texture = insert(job->key, job->info, job->bytes, job->pixels ? &*job->pixels : nullptr);
  } else if (job->cached) {
    texture = addImage(job->path);  // dropped from the cache since the request: read it again
  } else {
    log("TextureCache: %s", job->key.empty() ? "no image file name given" : job->why.c_str());
  }
  // The texture stays alive through the call-back even if the cache drops it meanwhile.
  Ptr<Texture> keep(texture);
  if (job->callback) job->callback(texture);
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
