/*
 * Creates bitmap-font labels and narrows their text to a width limit. autoResizeWidth only stores
 * the limit, so it has to be called before the setString it should affect.
 */
#include "UI/MyLabelBMFont.h"

#include <algorithm>

MyLabelBMFont* MyLabelBMFont::create(const char* text, const char* fontFile, float width, eng::TextHAlignment alignment,
                                     eng::Vec2 imageOffset) {
  auto* label = new MyLabelBMFont();
  if (!label->init(text ? text : "", fontFile ? fontFile : "", width, alignment, imageOffset)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

MyLabelBMFont* MyLabelBMFont::create() {
  auto* label = new MyLabelBMFont();
  // Only the plain node part is initialised, which is why this label has no font and setString
  // leaves it empty.
  if (!label->eng::Node::init()) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

MyLabelBMFont::MyLabelBMFont() : maxWidth(-1) {}

MyLabelBMFont::~MyLabelBMFont() = default;

void MyLabelBMFont::setString(const char* text) {
  if (!font()) return;  // the empty label of create() has no font to lay text out in
  setText(text ? text : "");
  if (maxWidth <= 0) return;
  const float width = contentSize().width;
  // With a limit of 200, a text 250 wide gets x scale 0.8 and one 100 wide gets 1; an empty text
  // of width 0 also gets 1 instead of dividing by zero.
  setScaleX(width > 0 ? std::min(1.0f, maxWidth / width) : 1.0f);
}
