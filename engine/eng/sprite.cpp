/*
 * Shows a rectangle of a texture as one textured quad. The initWith methods first empty the sprite
 * through init(), then hand over to setSpriteFrame() or setTexture(), which keep the frame, its
 * texture, its name and the content size in step. A plain texture is wrapped in a frame covering
 * the whole image, so quadFor() needs a single path to turn trimming, rotation and flips into four
 * corners. draw() passes that quad to the renderer, while frame runs are left to the director's
 * action manager.
 */
#include "eng/sprite.h"

#include <utility>

#include "eng/action_manager.h"
#include "eng/director.h"
#include "eng/render/shader_program.h"
#include "eng/renderer.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

namespace eng {

Sprite* Sprite::create() { return createObject<Sprite>(); }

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

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

// Doubles as the reset step of the initWith methods: frame, name, flips and size go, but the blend
// function and shader program stay.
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
  // setSpriteFrame() stored the frame's own name, the first it was registered under; the name
  // asked for may be a later one, so it replaces that.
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
  setSpriteFrame(SpriteFrameCache::instance().frameByName(frameName), frameName);
}

void Sprite::setSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
  // Null leaves the sprite as it is here, whereas the one-argument overload empties it.
  if (!frame) return;
  // Shown already (an animation often sets the frame it shows): nothing to change.
  if (frame_.get() != frame || texture_.get() != frame->texture() || !(contentSize() == frame->originalSize()))
    setSpriteFrame(frame);
  // Checked even when the frame stayed, since one frame can be cached under several names.
  if (frameName_ != frameName) frameName_ = frameName;
}

void Sprite::runFrames(Animation* animation, std::function<void()> done, int tag) {
  Director::instance().actionManager().addFrames(animation, this, !isRunning() || isPaused(), false, std::move(done),
                                                 tag);
}

void Sprite::stopFramesByTag(int tag) { Director::instance().actionManager().removeFramesByTag(tag, this); }

bool Sprite::isRunningFrames(int tag) const { return Director::instance().actionManager().hasFramesTagged(tag, this); }

void Sprite::runFramesAndRemove(Animation* animation, std::function<void()> done) {
  Director::instance().actionManager().addFrames(animation, this, !isRunning() || isPaused(), true, std::move(done));
}

void Sprite::setTexture(Texture* texture) {
  if (!texture) {
    frame_.reset();
    texture_.reset();
    frameName_.clear();
    setContentSize({0, 0});
    return;
  }
  // Holds the texture while the old frame and texture_, perhaps its only owners, are replaced.
  Ptr<Texture> keep(texture);
  Rect whole(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh()));
  frame_ = SpriteFrame::create(texture, whole);
  texture_ = texture;
  frameName_.clear();
  setContentSize(whole.size);
}

Texture* Sprite::texture() const { return texture_.get(); }

void Sprite::setShaderProgram(ShaderProgram* program) { program_ = program; }

// A sprite without pixels (no frame, or a texture never uploaded, as in logic tests) draws nothing.
bool Sprite::quadFor(const Transform& world, Quad* quad, unsigned* texture) const {
  if (!frame_) return false;
  // The frame's current texture wins, so one swapped in by SpriteFrame::setTexture() shows without
  // touching the sprite; texture_ serves a frame that has none.
  Texture* tex = frame_->texture() ? frame_->texture() : texture_.get();
  // The size tests also keep the divisions by tw and th below from dividing by zero.
  if (!tex || tex->glName() == 0 || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) return false;
  const Rect r = frame_->rect();
  const Size original = frame_->originalSize();
  // The trimmed rectangle in the sprite's space (the untrimmed box), mirrored with the flips.
  float x = (original.width - r.size.width) * 0.5f + frame_->offset().x;
  float y = (original.height - r.size.height) * 0.5f + frame_->offset().y;
  // A 60 x 40 rectangle with offset (10, -5) in a 100 x 80 box starts at x = 20 + 10 = 30, y = 20
  // - 5 = 15. Flipped in x it starts at 100 - 30 - 60 = 10, so the trimmed margins change sides
  // too.
  if (flipX_) x = original.width - x - r.size.width;
  if (flipY_) y = original.height - y - r.size.height;
  const float x1 = x + r.size.width, y1 = y + r.size.height;
  // Texture coordinates, v down the image; a rotated frame lies turned clockwise, h x w.
  const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
  float left = r.origin.x / tw, top = r.origin.y / th;
  // Width and height trade places for a rotated frame: one displayed at 60 x 40 covers 40 x 60
  // pixels of the texture.
  float right = (r.origin.x + (frame_->isRotated() ? r.size.height : r.size.width)) / tw;
  float bottom = (r.origin.y + (frame_->isRotated() ? r.size.width : r.size.height)) / th;
  struct Uv {
    float u, v;
  };
  Uv bl{left, bottom}, br{right, bottom}, tl{left, top}, tr{right, top};
  if (frame_->isRotated()) {
    // The sprite's top-left corner lies at the region's top-right, and so on round.
    bl = {left, top};
    br = {left, bottom};
    tl = {right, top};
    tr = {right, bottom};
  }
  // The flips swap corners after the rotation is resolved, so they act along the sprite's own axes
  // however the sheet stores the frame.
  if (flipX_) {
    std::swap(bl, br);
    std::swap(tl, tr);
  }
  if (flipY_) {
    std::swap(bl, tl);
    std::swap(br, tr);
  }
  const Color4B color(displayedColor(), displayedOpacity());
  quad->bl = {world.apply({x, y}), bl.u, bl.v, color};
  quad->br = {world.apply({x1, y}), br.u, br.v, color};
  quad->tl = {world.apply({x, y1}), tl.u, tl.v, color};
  quad->tr = {world.apply({x1, y1}), tr.u, tr.v, color};
  *texture = tex->glName();
  return true;
}

void Sprite::draw(Renderer& renderer, const Transform& world) {
  Quad q;
  unsigned texture = 0;
  // When quadFor() returns false, q was never filled in and must not be submitted.
  if (quadFor(world, &q, &texture)) renderer.drawQuads(texture, &q, 1, blend_, program_.get());
}

}  // namespace eng
