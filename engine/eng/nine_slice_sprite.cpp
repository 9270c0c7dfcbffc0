/*
 * Cuts an image rectangle into nine pieces and draws them as textured quads that fill the content
 * size. The two init methods record the frame, the image rectangle and the cap insets and set the
 * starting size; draw works the slices out again on each call, so a changed size or inset needs no
 * further update. A slice pairs a place in node space, y up, with pixels of the image, y down, and
 * draw adds the frame's origin to turn those pixels into texture coordinates.
 */
#include "eng/nine_slice_sprite.h"

#include <algorithm>

#include "eng/log.h"
#include "eng/renderer.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

namespace eng {

namespace {

// Three spans of one axis: the caps and what the middle gets of `target`.
struct Spans {
  float first, middle, last;
};

// Caps of 10 and 20 at target 100 give 10, 70, 20. At target 15 the factor is 15 / 30 = 0.5 and
// the result 5, 0, 10, so the spans still add up to the target.
Spans stretch(float first, float last, float target) {
  float caps = first + last;
  if (target >= caps) return {first, target - caps, last};
  float f = caps > 0 ? target / caps : 0;
  return {first * f, 0, last * f};
}

}  // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& imageFile, Rect imageRect, Rect capInsets) {
  NineSliceSprite* s = createObject<NineSliceSprite>();
  return s->initWithFile(imageFile, imageRect, capInsets) ? s : nullptr;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, Rect capInsets) {
  NineSliceSprite* s = createObject<NineSliceSprite>();
  return s->initWithSpriteFrameName(frameName, capInsets) ? s : nullptr;
}

NineSliceSprite::NineSliceSprite() { setAnchorPoint({0.5f, 0.5f}); }

NineSliceSprite::~NineSliceSprite() = default;

bool NineSliceSprite::initWithFile(const std::string& imageFile, Rect imageRect, Rect capInsets) {
  capInsets_ = capInsets;
  Texture* texture = TextureCache::instance().addImage(imageFile);
  // An empty rectangle stands for the whole image, whose size comes from the loaded texture.
  // Without a texture the rectangle stays as passed.
  if (texture && (imageRect.size.width <= 0 || imageRect.size.height <= 0))
    imageRect = Rect(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh()));
  imageRect_ = imageRect;
  if (texture) frame_ = SpriteFrame::create(texture, imageRect);
  setContentSize(imageRect.size);
  return texture != nullptr;
}

bool NineSliceSprite::initWithSpriteFrameName(const std::string& frameName, Rect capInsets) {
  capInsets_ = capInsets;
  SpriteFrame* frame = SpriteFrameCache::instance().frameByName(frameName);
  if (frame && frame->isRotated())
    log("NineSliceSprite: frame \"%s\" is rotated in its sheet; drawn unrotated", frameName.c_str());
  frame_ = frame;
  // Starts at (0, 0) because the rectangle is relative to the frame; draw takes the frame's place
  // in its sheet from the frame itself.
  imageRect_ = frame ? Rect(Vec2(), frame->rect().size) : Rect();
  setContentSize(imageRect_.size);
  return frame != nullptr;
}

NineSliceSprite::Slices NineSliceSprite::slices() const {
  return computeSlices(imageRect_.size, capInsets_, contentSize());
}

NineSliceSprite::Slices NineSliceSprite::computeSlices(Size image, Rect capInsets, Size target) {
  // One empty dimension is enough to replace the insets on both axes. A 30 by 30 image then gets a
  // 10 by 10 middle at (10, 10).
  if (capInsets.size.width <= 0 || capInsets.size.height <= 0)
    capInsets = Rect(image.width / 3, image.height / 3, image.width / 3, image.height / 3);
  // The insets may not reach outside the image.
  float left = std::clamp(capInsets.origin.x, 0.0f, image.width);
  float top = std::clamp(capInsets.origin.y, 0.0f, image.height);
  // Limited by what lies past the middle's origin, so the right and bottom caps cannot go below
  // zero: image width 30, left 20 and inset width 15 give a middle of 10 and a right cap of 0.
  float midW = std::clamp(capInsets.size.width, 0.0f, image.width - left);
  float midH = std::clamp(capInsets.size.height, 0.0f, image.height - top);
  float right = image.width - left - midW;
  float bottom = image.height - top - midH;

  Spans across = stretch(left, right, std::max(target.width, 0.0f));
  // Places count upwards from the bottom edge, so the bottom cap is the first span here.
  Spans up = stretch(bottom, top, std::max(target.height, 0.0f));
  // Caps of 10 and 20 at width 100 put the columns at 0, 10 and 80.
  const float placeX[3] = {0, across.first, across.first + across.middle};
  const float placeW[3] = {across.first, across.middle, across.last};
  const float placeY[3] = {0, up.first, up.first + up.middle};  // bottom, middle, top rows
  const float placeH[3] = {up.first, up.middle, up.last};
  const float pixelX[3] = {0, left, left + midW};
  const float pixelW[3] = {left, midW, right};
  const float pixelY[3] = {top + midH, top, 0};  // image rows of the bottom, middle, top rows
  const float pixelH[3] = {bottom, midH, top};

  Slices out;
  // Row 0 is the bottom one: index 0 is the bottom left corner, 4 the centre and 8 the top right
  // corner.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      out[static_cast<std::size_t>(row * 3 + col)] = {Rect(placeX[col], placeY[row], placeW[col], placeH[row]),
                                                      Rect(pixelX[col], pixelY[row], pixelW[col], pixelH[row])};
  return out;
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& world) {
  Texture* tex = texture();
  // The texture's sizes are divisors below, and a texture here also means that frame_ is set,
  // which reading its origin relies on.
  if (!tex || tex->glName() == 0 || tex->pixelsWide() <= 0 || tex->pixelsHigh() <= 0) return;
  // The image rectangle's place in the texture, pixels from its top-left.
  const Vec2 origin = frame_->rect().origin;
  const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
  const Color4B color(displayedColor(), displayedOpacity());
  Quad quads[9];
  std::size_t n = 0;
  for (const Slice& s : slices()) {
    // Empty pieces take no quad: a target no wider than the two side caps drops the middle column,
    // leaving at most six.
    if (s.place.size.width <= 0 || s.place.size.height <= 0 || s.pixels.size.width <= 0 || s.pixels.size.height <= 0)
      continue;
    // With the frame at x 64 in a texture 256 wide, a piece covering pixels 10 to 20 gets u from
    // 74 / 256 to 84 / 256.
    const float u0 = (origin.x + s.pixels.minX()) / tw, u1 = (origin.x + s.pixels.maxX()) / tw;
    // v runs down the image: the slice's top edge is its smaller v.
    const float vTop = (origin.y + s.pixels.minY()) / th, vBottom = (origin.y + s.pixels.maxY()) / th;
    const Rect& p = s.place;
    Quad& q = quads[n++];
    q.bl = {world.apply({p.minX(), p.minY()}), u0, vBottom, color};
    q.br = {world.apply({p.maxX(), p.minY()}), u1, vBottom, color};
    q.tl = {world.apply({p.minX(), p.maxY()}), u0, vTop, color};
    q.tr = {world.apply({p.maxX(), p.maxY()}), u1, vTop, color};
  }
  if (n > 0) renderer.drawQuads(tex->glName(), quads, n, BlendFunc::alphaPremultiplied());
}

Texture* NineSliceSprite::texture() const { return frame_ ? frame_->texture() : nullptr; }

}  // namespace eng
