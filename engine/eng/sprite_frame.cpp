/*
 * Stores a texture rectangle with its trimming data, unchecked; the name is set separately.
 */
#include "eng/sprite_frame.h"

#include "eng/texture.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
  return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect) {
  // Zero offset and equal sizes make the margins computed in Sprite::quadFor() zero.
  return create(texture, rect, false, {0, 0}, rect.size);
}

SpriteFrame::SpriteFrame() : rotated_(false) {}
SpriteFrame::~SpriteFrame() = default;

bool SpriteFrame::init(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  return true;
}

// The rectangle stays, so the new image needs the same layout.
void SpriteFrame::setTexture(Texture* texture) { texture_ = texture; }

}  // namespace eng
