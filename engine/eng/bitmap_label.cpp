/*
 * Lays out text in a bitmap font and draws it as textured quads, one per visible glyph. init and
 * the setters store their values and call relayout, which rebuilds the glyph positions and the
 * content size; draw turns that stored layout into quads. The page textures are loaded at the
 * first draw that has lines, so a label can be measured without loading an image.
 */
#include "eng/bitmap_label.h"

#include <cstdio>
#include <set>
#include <vector>

#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/log.h"
#include "eng/renderer.h"
#include "eng/texture_cache.h"

namespace eng {

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, Vec2 imageOffset) {
  return createObject<BitmapLabel>(text, fntFile, width, alignment, imageOffset);
}

BitmapLabel::BitmapLabel() : width_(0), alignment_(TextHAlignment::Left) { setAnchorPoint({0.5f, 0.5f}); }
BitmapLabel::~BitmapLabel() = default;

bool BitmapLabel::init(const std::string& text, const std::string& fntFile, float width, TextHAlignment alignment,
                       Vec2 imageOffset) {
  // Fetched before any other field is set, so a failed init leaves the label empty.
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
  // A label made without a font keeps its text and shows nothing.
  if (!font_) {
    layout_ = {};
    setContentSize({0, 0});
    return;
  }
  std::u32string codepoints = decodeUtf8(text_);
  // A set lists each missing codepoint once, however often the text repeats it.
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
  // With a limit the box takes the full width even when the text is narrower, which leaves room
  // for alignment: text 80 wide under a limit of 200 is aligned in a box 200 wide.
  if (width_ > 0) size.width = width_;
  alignLayout(layout_, size, alignment_, TextVAlignment::Top, font_->lineHeight(), 0);
  setContentSize(size);
}

void BitmapLabel::draw(Renderer& renderer, const Transform& world) {
  if (!font_ || layout_.lines.empty()) return;
  if (pages_.empty()) {
    // Kept in the font's page order, because glyph->page is used as an index into this list.
    for (const std::string& page : font_->pages()) pages_.emplace_back(TextureCache::instance().addImage(page));
  }
  const Color4B color(displayedColor(), displayedOpacity());
  std::vector<Quad> quads;
  unsigned current = 0;
  auto flush = [&] {
    if (!quads.empty()) renderer.drawQuads(current, quads.data(), quads.size(), BlendFunc::alphaPremultiplied());
    quads.clear();
  };
  for (const LaidLine& line : layout_.lines) {
    for (const LaidGlyph& g : line.glyphs) {
      const BitmapGlyph* glyph = font_->glyph(g.codepoint);
      if (!glyph || glyph->width <= 0 || glyph->height <= 0) continue;
      if (glyph->page < 0 || static_cast<std::size_t>(glyph->page) >= pages_.size()) continue;
      Texture* tex = pages_[static_cast<std::size_t>(glyph->page)].get();
      if (!tex || tex->glName() == 0) continue;
      // The flush must come before current changes, since it draws the gathered quads with the old
      // texture. At the first glyph the batch is still empty and nothing is drawn.
      if (tex->glName() != current) flush();
      current = tex->glName();
      // Offsets are y down from the line top; the label's space is y up.
      const float x0 = line.x + g.x + static_cast<float>(glyph->xOffset);
      // With line.top 40, yOffset 5 and height 20, the box runs from y1 = 35 down to y0 = 15.
      const float y1 = line.top - static_cast<float>(glyph->yOffset);
      const float x1 = x0 + static_cast<float>(glyph->width), y0 = y1 - static_cast<float>(glyph->height);
      const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
      const float u0 = (static_cast<float>(glyph->x) + imageOffset_.x) / tw;
      const float u1 = u0 + static_cast<float>(glyph->width) / tw;
      // v grows downward in the page image, so the top edge has the smaller value: y 64 and height
      // 32 in a page 256 high, with no image offset, give 0.25 and 0.375.
      const float vTop = (static_cast<float>(glyph->y) + imageOffset_.y) / th;
      const float vBottom = vTop + static_cast<float>(glyph->height) / th;
      Quad q;
      q.bl = {world.apply({x0, y0}), u0, vBottom, color};
      q.br = {world.apply({x1, y0}), u1, vBottom, color};
      q.tl = {world.apply({x0, y1}), u0, vTop, color};
      q.tr = {world.apply({x1, y1}), u1, vTop, color};
      quads.push_back(q);
    }
  }
  // No texture change follows the last batch, so it is drawn here.
  flush();
}

}  // namespace eng
