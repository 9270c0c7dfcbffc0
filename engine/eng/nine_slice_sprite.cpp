#include "eng/nine_slice_sprite.h"

#include <algorithm>

#include "eng/log.h"
#include "eng/renderer.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture_cache.h"

namespace eng {

NineSliceSprite* NineSliceSprite::create(const std::string& file, Rect rect, Rect capInsets) {
  Texture* texture = TextureCache::instance().addImage(file);
  if (!texture) return nullptr;
  return createObject<NineSliceSprite>(texture, rect, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, Rect capInsets) {
  SpriteFrame* frame = SpriteFrameCache::instance().frameByName(frameName);
  if (!frame) return nullptr;  // logged by the cache
  if (frame->isRotated())
    log("NineSliceSprite: frame \"%s\" is rotated in its sheet; drawn unrotated", frameName.c_str());
  return createObject<NineSliceSprite>(frame->texture(), frame->rect(), capInsets);
}

NineSliceSprite::NineSliceSprite() {
  setAnchorPoint({0.5f, 0.5f});
}

NineSliceSprite::~NineSliceSprite() = default;

bool NineSliceSprite::init(Texture* texture, Rect rect, Rect capInsets) {
  texture_ = texture;
  if (rect.size.width <= 0 || rect.size.height <= 0) {
    rect = texture ? Rect(0, 0, static_cast<float>(texture->pixelsWide()),
                          static_cast<float>(texture->pixelsHigh()))
                   : Rect();
  }
  rect_ = rect;
  insets_ = capInsets;
  setContentSize(rect.size);
  return true;
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& world) {
  if (!texture_ || texture_->glName() == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  Rect insets = insets_;
  if (insets.size.width <= 0 || insets.size.height <= 0) {
    insets = {rect_.size.width / 3, rect_.size.height / 3, rect_.size.width / 3, rect_.size.height / 3};
  }
  // Source columns and rows in image pixels (rows from the top), destination ones in points
  // (rows from the bottom). Caps wider than the size drawn shrink in proportion.
  const float srcX[4] = {0, insets.minX(), insets.maxX(), rect_.size.width};
  const float srcY[4] = {0, insets.minY(), insets.maxY(), rect_.size.height};
  const Size size = contentSize();
  const float capW = srcX[1] + (srcX[3] - srcX[2]), capH = srcY[1] + (srcY[3] - srcY[2]);
  const float fx = capW > size.width && capW > 0 ? size.width / capW : 1;
  const float fy = capH > size.height && capH > 0 ? size.height / capH : 1;
  const float dstX[4] = {0, srcX[1] * fx, size.width - (srcX[3] - srcX[2]) * fx, size.width};
  const float dstTop[4] = {size.height, size.height - srcY[1] * fy, (srcY[3] - srcY[2]) * fy, 0};
  const float tw = static_cast<float>(texture_->pixelsWide()),
              th = static_cast<float>(texture_->pixelsHigh());
  const Color4B color(displayedColor(), displayedOpacity());
  Quad quads[9];
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float x0 = dstX[col], x1 = dstX[col + 1], yTop = dstTop[row], yBottom = dstTop[row + 1];
      if (x1 <= x0 || yTop <= yBottom) continue;
      const float u0 = (rect_.minX() + srcX[col]) / tw, u1 = (rect_.minX() + srcX[col + 1]) / tw;
      const float vTop = (rect_.minY() + srcY[row]) / th, vBottom = (rect_.minY() + srcY[row + 1]) / th;
      Quad& q = quads[n++];
      q.bl = {world.apply({x0, yBottom}), u0, vBottom, color};
      q.br = {world.apply({x1, yBottom}), u1, vBottom, color};
      q.tl = {world.apply({x0, yTop}), u0, vTop, color};
      q.tr = {world.apply({x1, yTop}), u1, vTop, color};
    }
  }
  renderer.drawQuads(texture_->glName(), quads, static_cast<std::size_t>(n), BlendFunc::alphaPremultiplied());
}

}  // namespace eng
