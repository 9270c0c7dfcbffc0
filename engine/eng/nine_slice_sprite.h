// A sprite stretched to any size by its middle: the corners keep their size, the edges stretch
// along one axis and the centre along both.
#pragma once

#include <array>
#include <string>

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class SpriteFrame;
class Texture;

// Image rectangles and cap insets are in image pixels with the origin at the top-left (as the
// image is stored); the slices' places are in node space (design points, y up). The content size
// is the preferred size, at first the image rectangle's size. Anchor at the centre by default.
class NineSliceSprite : public Node {
 public:
  // One of the nine pieces: where it is drawn and which pixels of the image rectangle it shows.
  struct Slice {
    Rect place;   // node space, design points
    Rect pixels;  // within the image rectangle, pixels from its top-left
  };
  // Bottom row left to right, then the middle row, then the top row.
  using Slices = std::array<Slice, 9>;

  // Autoreleased nine-slice of rectangle `imageRect` of an image file (empty: the whole image)
  // with the stretchable middle `capInsets` (empty: the middle third each way); null, with one
  // log line, when the image is missing.
  static NineSliceSprite* create(const std::string& imageFile, Rect imageRect = Rect(), Rect capInsets = Rect());
  // Autoreleased nine-slice of a cached frame; null, with one log line, when it is missing.
  static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, Rect capInsets = Rect());
  NineSliceSprite();
  ~NineSliceSprite() override;
  bool init() override { return true; }
  bool initWithFile(const std::string& imageFile, Rect imageRect, Rect capInsets);
  bool initWithSpriteFrameName(const std::string& frameName, Rect capInsets);

  // Size the sprite is stretched to, design points (the content size).
  void setPreferredSize(Size size) { setContentSize(size); }
  Size preferredSize() const { return contentSize(); }
  // Stretchable middle within the image rectangle (empty: the middle third each way).
  void setCapInsets(Rect capInsets) { capInsets_ = capInsets; }
  Rect capInsets() const { return capInsets_; }
  // Part of the image shown, pixels from the image's top-left.
  Rect imageRect() const { return imageRect_; }
  // Frame of the image rectangle (null when the image is missing).
  SpriteFrame* spriteFrame() const { return frame_.get(); }
  // Texture of the image (null when it is missing).
  Texture* texture() const;

  // The nine pieces at the current size.
  Slices slices() const;
  // The nine pieces of an image of size `image` with middle `capInsets` drawn at size `target`.
  // A target smaller than the two caps of an axis shrinks both caps in proportion and gives the
  // middle nothing.
  static Slices computeSlices(Size image, Rect capInsets, Size target);

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  Ptr<SpriteFrame> frame_;
  Rect imageRect_;
  Rect capInsets_;
};

}  // namespace eng
