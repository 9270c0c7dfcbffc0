// An image known to the engine: its file, pixel size and (with a renderer) its GL texture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/image/image.h"
#include "eng/image_info.h"
#include "eng/object.h"

namespace eng {

class Texture;

// Seam to the GL renderer: it turns a new texture's file into GPU pixels and frees them when the
// texture dies. Headless runs install none, and textures keep GL name 0.
class TextureUploader {
 public:
  virtual ~TextureUploader() = default;
  // Decodes the image file bytes and uploads them; sets the texture's GL name on success. Runs on
  // the main thread (asynchronous loads read the file on the loader thread and hand its bytes here).
  virtual void upload(Texture& texture, const std::vector<std::uint8_t>& fileBytes) = 0;
  // Uploads pixels decoded beforehand (asynchronous loads decode on the loader thread), which it
  // may consume: no second copy of a sheet is made on its way to the driver. Main thread.
  virtual void uploadDecoded(Texture& texture, Image&& pixels) = 0;
  // Frees a GL texture name given out by upload().
  virtual void destroy(unsigned glName) = 0;
};

// Installs the uploader used for every texture made from now on (null: none).
void setTextureUploader(TextureUploader* uploader);
TextureUploader* textureUploader();

// After the GL context was lost and a new one made current: every live texture forgets its GL
// name (it died with the old context and is not deleted) and gets pixels again, from its file or
// through its reloader. Main thread.
void reloadTextures();

class Texture : public Object {
 public:
  // New autoreleased texture of the image file `key` (an absolute path) with the header's size.
  static Texture* create(const std::string& key, const ImageInfo& info);
  Texture();
  ~Texture() override;
  bool init(const std::string& key, const ImageInfo& info);

  // Absolute path of the image file, the texture cache's key.
  const std::string& key() const { return key_; }
  ImageFormat format() const { return format_; }
  // Size in pixels (one pixel is one design point at content scale 1).
  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // GL texture name, 0 while no pixels are uploaded.
  unsigned glName() const { return glName_; }
  // Set by the uploader; the texture frees the name through it when destroyed.
  void setGlName(unsigned name) { glName_ = name; }
  // The texture keeps no copy of its pixels: after a lost context it reads its file (the key) again
  // and uploads it. One whose pixels come from elsewhere (an embedded image, a picture drawn at run
  // time) gives the way to make them again here; it is called with the texture's name at 0.
  void setReloader(std::function<void(Texture&)> reloader) { reloader_ = std::move(reloader); }
  // Gets pixels again as after a lost context (the GL name is forgotten, not freed).
  void reload();

 private:
  std::string key_;
  ImageFormat format_;
  int width_;
  int height_;
  unsigned glName_;
  std::function<void(Texture&)> reloader_;
};

}  // namespace eng
