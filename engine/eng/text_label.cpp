/*
 * Turns a string, a font choice and a box into placed glyphs and draws them as textured quads.
 * Setters that affect the shape call relayout, and those that change the font or the size in use
 * call resolveFont before it, since measuring needs the new face. draw only reads the finished
 * layout, so colour changes need no new layout. Without a face the label has no lines and draws
 * nothing.
 */
#include "eng/text_label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "eng/file_utils.h"
#include "eng/font_cache.h"
#include "eng/font_face.h"
#include "eng/log.h"
#include "eng/render/glyph_atlas.h"
#include "eng/renderer.h"

namespace eng {

namespace {

// Shipped fallback of system font names, then the system's own.
constexpr const char* kShippedFont = "font.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kDefaultSize = 12;

// Straight colour c tinted by the node's colour and opacity.
Color4B tinted(Color4B c, Color3B node, std::uint8_t opacity) {
  // Adding 127 rounds to the nearest value: 128 * 128 gives 16511 / 255 = 64. A factor of 255
  // leaves the other one unchanged, so a white, opaque node does not alter the colour.
  auto mul = [](unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
  return {mul(c.r, node.r), mul(c.g, node.g), mul(c.b, node.b), mul(c.a, opacity)};
}

// The extension alone decides, in any letter case: "A.TTF" is a file, "Arial" is a system font
// name. The file need not exist.
bool isFontFile(const std::string& name) {
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

TextLabel* TextLabel::create() { return createObject<TextLabel>(); }

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size, Size dimensions,
                             TextHAlignment h, TextVAlignment v) {
  return createObject<TextLabel>(text, font, size, dimensions, h, v);
}

TextLabel::TextLabel()
    : systemFont_(true),
      fileFontSize_(kDefaultSize),
      systemFontSize_(kDefaultSize),
      hAlign_(TextHAlignment::Left),
      vAlign_(TextVAlignment::Top),
      textColor_(255, 255, 255, 255),
      outlineColor_(0, 0, 0, 255),
      outlineWidth_(0) {
  setAnchorPoint({0.5f, 0.5f});
}

TextLabel::~TextLabel() = default;

bool TextLabel::init() { return init("", "", kDefaultSize, {0, 0}, TextHAlignment::Left, TextVAlignment::Top); }

bool TextLabel::init(const std::string& text, const std::string& font, float size, Size dimensions, TextHAlignment h,
                     TextVAlignment v) {
  text_ = text;
  font_ = font;
  // The kind of font must be known before the size is stored, because it selects which of the two
  // size fields is written.
  systemFont_ = !isFontFile(font);
  (systemFont_ ? systemFontSize_ : fileFontSize_) = std::max(size, 1.0f);
  box_ = dimensions;
  hAlign_ = h;
  vAlign_ = v;
  resolveFont();
  relayout();
  return true;
}

void TextLabel::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void TextLabel::setFont(const std::string& font) {
  // Read before systemFont_ changes, since fontSize() picks its field by that flag. The current
  // size thus carries over when the label switches between a file and a system font.
  const float size = fontSize();
  font_ = font;
  systemFont_ = !isFontFile(font);
  (systemFont_ ? systemFontSize_ : fileFontSize_) = size;
  resolveFont();
  relayout();
}

void TextLabel::setFontSize(float size) {
  (systemFont_ ? systemFontSize_ : fileFontSize_) = std::max(size, 1.0f);
  resolveFont();
  relayout();
}

void TextLabel::setSystemFontSize(float size) {
  systemFontSize_ = std::max(size, 1.0f);
  // A label showing a font file just remembers the size, so its face and layout stay valid.
  if (!systemFont_) return;
  resolveFont();
  relayout();
}

void TextLabel::setDimensions(Size box) {
  box_ = box;
  relayout();
}

void TextLabel::setHorizontalAlignment(TextHAlignment h) {
  hAlign_ = h;
  relayout();
}

void TextLabel::setVerticalAlignment(TextVAlignment v) {
  vAlign_ = v;
  relayout();
}

void TextLabel::enableOutline(Color4B color, float width) {
  outlineColor_ = color;
  outlineWidth_ = std::max(width, 0.0f);
  // The outline width is also the layout's inset, so changing it moves the lines and may wrap them
  // differently.
  relayout();
}

void TextLabel::disableOutline() {
  outlineWidth_ = 0;
  relayout();
}

// A font file is looked up under its own name with no fallback. A system font name is tried as
// given, then with ".ttf" added, then the shipped font, then the system one. The face is fetched
// for one size, so a new size needs this call too.
void TextLabel::resolveFont() {
  FileUtils& files = FileUtils::instance();
  std::error_code ec;
  std::string path;
  if (!systemFont_) {
    path = files.fullPathForFilename(font_);
  } else if (!font_.empty() && files.isFileExist(font_)) {
    path = files.fullPathForFilename(font_);
  } else if (!font_.empty() && files.isFileExist(font_ + ".ttf")) {
    path = files.fullPathForFilename(font_ + ".ttf");
  } else if (files.isFileExist(kShippedFont)) {
    path = files.fullPathForFilename(kShippedFont);
  } else if (std::filesystem::is_regular_file(kSystemFont, ec)) {
    path = kSystemFont;
  }
  // Cleared before the lookup result is used, so a failure cannot leave the previous face or path
  // behind.
  face_.reset();
  fontPath_.clear();
  if (path.empty()) {
    log("TextLabel: no font file for system font \"%s\"", font_.c_str());
    return;
  }
  face_ = FontCache::instance().face(path, fontSize());
  if (face_) fontPath_ = path;
}

void TextLabel::relayout() {
  layout_ = {};
  const float inset = outlineWidth_;
  // The outline takes its width from both sides: a box 100 wide with an outline of 2 wraps at 96.
  // A width of 0 turns wrapping off.
  if (face_) layout_ = layoutText(decodeUtf8(text_), *face_, box_.width > 0 ? box_.width - 2 * inset : 0);
  Size size = box_;
  // A side without a given length fits the text: a width of 41.3 with an outline of 2 becomes 42 +
  // 4 = 46. With no lines it is 0, without the outline margin.
  if (box_.width <= 0) size.width = layout_.lines.empty() ? 0 : std::ceil(layout_.textSize.width) + 2 * inset;
  if (box_.height <= 0) size.height = layout_.lines.empty() ? 0 : std::ceil(layout_.textSize.height) + 2 * inset;
  // Alignment comes after the size is settled, because lines are placed down from the top of the
  // final box.
  if (face_) alignLayout(layout_, size, hAlign_, vAlign_, face_->lineHeight(), inset);
  setContentSize(size);
}

void TextLabel::draw(Renderer& renderer, const Transform& world) {
  if (!face_ || layout_.lines.empty()) return;
  const Color3B node = displayedColor();
  const std::uint8_t opacity = displayedOpacity();
  GlyphAtlas* plain = renderer.glyphAtlas(face_, 0);
  GlyphAtlas* stroked = outlineWidth_ > 0 ? renderer.glyphAtlas(face_, outlineWidth_) : nullptr;
  if (!plain) return;
  std::vector<Quad> quads;
  unsigned page = 0;
  // One drawQuads call uses one texture page, so quads collect until the page changes.
  auto flush = [&] {
    if (!quads.empty()) renderer.drawQuads(page, quads.data(), quads.size(), BlendFunc::alphaPremultiplied());
    quads.clear();
  };
  auto pass = [&](GlyphAtlas& atlas, bool outline, Color4B color) {
    for (const LaidLine& line : layout_.lines) {
      // y points up, so the baseline lies one ascender below the line's top.
      const float baseline = line.top - face_->ascender();
      for (const LaidGlyph& g : line.glyphs) {
        const AtlasGlyph& glyph = atlas.glyph(g.codepoint, outline);
        // A glyph without a texture is skipped; its neighbours stay in place because pen positions
        // come from the layout.
        if (!glyph.texture) continue;
        // The collected quads belong to the old page and must go out before page is overwritten.
        // On the first glyph there are none and nothing is drawn.
        if (glyph.texture != page) flush();
        page = glyph.texture;
        const float x0 = line.x + g.x + glyph.box.minX(), x1 = x0 + glyph.box.size.width;
        const float y0 = baseline + glyph.box.minY(), y1 = y0 + glyph.box.size.height;
        Quad q;
        // Each corner is transformed on its own, so rotation and scaling of the node carry over to
        // the glyphs.
        q.bl = {world.apply({x0, y0}), glyph.u0, glyph.v0, color};
        q.br = {world.apply({x1, y0}), glyph.u1, glyph.v0, color};
        q.tl = {world.apply({x0, y1}), glyph.u0, glyph.v1, color};
        q.tr = {world.apply({x1, y1}), glyph.u1, glyph.v1, color};
        quads.push_back(q);
      }
    }
  };
  // The outline pass runs first so that the fill covers its inner part. Quads and page carry over
  // between the passes, and the final flush sends what is left.
  if (stroked) pass(*stroked, true, tinted(outlineColor_, node, opacity));
  pass(*plain, false, tinted(textColor_, node, opacity));
  flush();
}

}  // namespace eng
