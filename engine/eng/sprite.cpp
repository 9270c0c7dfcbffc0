#include "eng/sprite.h"

#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

namespace eng {

Sprite* Sprite::create() {
  return createObject<Sprite>();
}

// The create forms below never give null: a missing image or frame leaves an empty sprite.
Sprite* Sprite::create(const std::string& imageFile) {
  Sprite* s = create();
  s->initWithFile(imageFile);
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  Sprite* s = create();
  s->initWithSpriteFrameName(frameName);
  return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* s = create();
  s->initWithSpriteFrame(frame);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = create();
  s->initWithTexture(texture);
  return s;
}

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
}
Sprite::~Sprite() = default;

bool Sprite::init() {
  frame_.reset();
  texture_.reset();
  frameName_.clear();
  flipX_ = flipY_ = false;
  setContentSize({0, 0});
  return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
  init();
  Texture* texture = TextureCache::instance().addImage(imageFile);
  if (!texture) return false;
  return initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  init();
  SpriteFrame* frame = SpriteFrameCache::instance().frameByName(frameName);
  if (!frame) return false;
  setSpriteFrame(frame);
  frameName_ = frameName;
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  init();
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture* texture) {
  init();
  if (!texture) return false;
  setTexture(texture);
  return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    frame_.reset();
    texture_.reset();
    frameName_.clear();
    setContentSize({0, 0});
    return;
  }
  Ptr<SpriteFrame> keep(frame);  // frame may be held only by the frame being replaced
  frame_ = frame;
  texture_ = frame->texture();
  frameName_ = frame->name();
  setContentSize(frame->originalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::instance().frameByName(frameName);
  if (!frame) return;
  setSpriteFrame(frame);
  frameName_ = frameName;
}

void Sprite::setTexture(Texture* texture) {
  if (!texture) {
    frame_.reset();
    texture_.reset();
    frameName_.clear();
    setContentSize({0, 0});
    return;
  }
  Ptr<Texture> keep(texture);
  Rect whole(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh()));
  frame_ = SpriteFrame::create(texture, whole);
  texture_ = texture;
  frameName_.clear();
  setContentSize(whole.size);
}

Texture* Sprite::texture() const {
  return texture_.get();
}

// Pixels are the GL renderer's: headless runs draw nothing.
void Sprite::draw(Renderer& renderer, const Transform& world) {
  (void)renderer;
  (void)world;
}

}  // namespace eng
