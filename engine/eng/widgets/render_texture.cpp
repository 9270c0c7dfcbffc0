#include "eng/widgets/render_texture.h"

#include <algorithm>
#include <string>

#include "eng/image_info.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "eng/texture.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
  return createObject<RenderTexture>(width, height);
}

RenderTexture::RenderTexture() : width_(0), height_(0), drawing_(false), sprite_(nullptr) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  ImageInfo info;
  info.width = width_;
  info.height = height_;
  // The key names the target uniquely; it is no file, and no cache holds it.
  texture_ = Texture::create("render-texture:" + std::to_string(objectId()), info);
  if (!texture_) return false;
  sprite_ = Sprite::createWithTexture(texture_.get());
  sprite_->setPosition(static_cast<float>(width_) / 2, static_cast<float>(height_) / 2);
  addChild(sprite_);
  setContentSize(Size(static_cast<float>(width_), static_cast<float>(height_)));
  return true;
}

void RenderTexture::begin() {
  if (drawing_) log("RenderTexture: begin while drawing");
  drawing_ = true;
}

void RenderTexture::renderNode(Node* node) {
  if (!drawing_) {
    log("RenderTexture: renderNode outside begin and end draws nothing");
    return;
  }
  // The GL renderer draws node into the target's framebuffer here; headless runs have no pixels.
  (void)node;
}

void RenderTexture::end() {
  if (!drawing_) log("RenderTexture: end without begin");
  drawing_ = false;
}

void RenderTexture::clear(Color4F color) {
  // The GL renderer fills the target's framebuffer here; headless runs have no pixels.
  (void)color;
}

}  // namespace eng
