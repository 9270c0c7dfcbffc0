// A sprite cut into nine parts by its cap insets: the corners keep their size, the edges stretch
// along one axis and the centre along both, so that it fills any preferred size.
#pragma once

#include <string>

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/texture.h"

namespace eng {

class NineSliceSprite : public Node {
 public:
  // From rect (pixels, origin top-left; zero: the whole image) of an image file, cut by capInsets
  // (the centre part, relative to rect; zero: the middle third each way). A missing image gives
  // null and one log line. Its preferred size starts as rect's size.
  static NineSliceSprite* create(const std::string& file, Rect rect, Rect capInsets);
  // From a cached sprite frame (unrotated), cut by capInsets relative to the frame.
  static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, Rect capInsets);
  NineSliceSprite();
  ~NineSliceSprite() override;
  bool init() override { return true; }
  bool init(Texture* texture, Rect rect, Rect capInsets);

  // Size drawn, design points (the content size).
  void setPreferredSize(Size size) { setContentSize(size); }
  Size preferredSize() const { return contentSize(); }
  void setCapInsets(Rect insets) { insets_ = insets; }
  Rect capInsets() const { return insets_; }
  Rect imageRect() const { return rect_; }
  Texture* texture() const { return texture_.get(); }

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  Ptr<Texture> texture_;
  Rect rect_;
  Rect insets_;
};

}  // namespace eng
