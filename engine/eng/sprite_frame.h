// A rectangle of a texture shown by sprites, with the trimming data of its sheet.
#pragma once

#include <string>

#include "eng/geometry.h"
#include "eng/object.h"
#include "eng/ptr.h"

namespace eng {

class Texture;

class SpriteFrame : public Object {
 public:
  // Frame of rect (pixels) in texture (which may be null when its image is missing). offset is the
  // trimmed rectangle's centre relative to the untrimmed centre; originalSize the untrimmed size.
  static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
  // Untrimmed, unrotated frame of rect.
  static SpriteFrame* create(Texture* texture, Rect rect);
  SpriteFrame();
  ~SpriteFrame() override;
  bool init(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

  Texture* texture() const { return texture_.get(); }
  void setTexture(Texture* texture);
  // Rectangle in the texture, pixels, as displayed (a rotated frame occupies h x w in the texture).
  Rect rect() const { return rect_; }
  // True when the sheet stores the frame turned 90 degrees clockwise.
  bool isRotated() const { return rotated_; }
  // Offset of the trimmed rectangle's centre from the untrimmed centre, pixels.
  Vec2 offset() const { return offset_; }
  // Untrimmed size, pixels: the content size of a sprite showing this frame.
  Size originalSize() const { return originalSize_; }
  // Name the frame was first registered under in the frame cache (empty for unnamed frames).
  const std::string& name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

 private:
  Ptr<Texture> texture_;
  Rect rect_;
  bool rotated_;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

}  // namespace eng
