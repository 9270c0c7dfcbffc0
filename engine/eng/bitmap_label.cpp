#include "eng/bitmap_label.h"

#include <cstdio>
#include <set>

#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/log.h"

namespace eng {

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, Vec2 imageOffset) {
  return createObject<BitmapLabel>(text, fntFile, width, alignment, imageOffset);
}

BitmapLabel::BitmapLabel() : width_(0), alignment_(TextHAlignment::Left) {
  setAnchorPoint({0.5f, 0.5f});
}
BitmapLabel::~BitmapLabel() = default;

bool BitmapLabel::init(const std::string& text, const std::string& fntFile, float width,
                       TextHAlignment alignment, Vec2 imageOffset) {
  font_ = BitmapFontCache::instance().font(fntFile);
  if (!font_) return false;
  text_ = text;
  fntFile_ = fntFile;
  width_ = width;
  alignment_ = alignment;
  imageOffset_ = imageOffset;
  relayout();
  return true;
}

void BitmapLabel::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void BitmapLabel::setWidth(float width) {
  width_ = width;
  relayout();
}

void BitmapLabel::setAlignment(TextHAlignment alignment) {
  alignment_ = alignment;
  relayout();
}

void BitmapLabel::relayout() {
  std::u32string codepoints = decodeUtf8(text_);
  std::set<char32_t> missing;
  for (char32_t c : codepoints)
    if (c != U'\n' && c != U'\r' && !font_->glyph(c)) missing.insert(c);
  if (!missing.empty()) {
    std::string list;
    char buf[16];
    for (char32_t c : missing) {
      std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
      list += buf;
    }
    log("BitmapLabel: font \"%s\" has no glyph for%s", fntFile_.c_str(), list.c_str());
  }
  layout_ = layoutText(codepoints, *font_, width_ > 0 ? width_ : 0);
  Size size = layout_.textSize;
  if (width_ > 0) size.width = width_;
  alignLayout(layout_, size, alignment_, TextVAlignment::Top, font_->lineHeight(), 0);
  setContentSize(size);
}

}  // namespace eng
