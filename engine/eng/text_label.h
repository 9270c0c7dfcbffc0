// A label of TrueType text: a font file or a system font name, a size, an optional box with
// alignment, a colour and an outline. Its content size is measured with FreeType.
#pragma once

#include <memory>
#include <string>

#include "eng/node.h"
#include "eng/text_layout.h"

namespace eng {

class FontFace;

class TextLabel : public Node {
 public:
  // Empty label in the system font at 12 points.
  static TextLabel* create();
  // Label of text in font (a ".ttf"/".otf" file, or a system font name) at size points. A zero
  // dimensions box fits the text; a box of width w and height 0 wraps at w and fits the height.
  static TextLabel* create(const std::string& text, const std::string& font, float size, Size dimensions = {0, 0},
                           TextHAlignment h = TextHAlignment::Left, TextVAlignment v = TextVAlignment::Top);
  TextLabel();
  ~TextLabel() override;
  bool init() override;
  bool init(const std::string& text, const std::string& font, float size, Size dimensions, TextHAlignment h,
            TextVAlignment v);

  // UTF-8 text; '\n' breaks lines.
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  // A font file (resolved through FileUtils) or a system font name.
  void setFont(const std::string& font);
  const std::string& font() const { return font_; }
  // Size in points of the font in use (the file's or the system font's).
  void setFontSize(float size);
  float fontSize() const { return usesSystemFont() ? systemFontSize_ : fileFontSize_; }
  // Size in points used while the label shows a system font; a label of a font file keeps its own.
  void setSystemFontSize(float size);
  float systemFontSize() const { return systemFontSize_; }
  // True when the font is a system font name rather than a font file.
  bool usesSystemFont() const { return systemFont_; }
  // Absolute path of the face drawn, empty when no font could be opened.
  const std::string& fontPath() const { return fontPath_; }
  // Box in points; 0 x 0 fits the text.
  void setDimensions(Size box);
  Size dimensions() const { return box_; }
  void setHorizontalAlignment(TextHAlignment h);
  void setVerticalAlignment(TextVAlignment v);
  TextHAlignment horizontalAlignment() const { return hAlign_; }
  TextVAlignment verticalAlignment() const { return vAlign_; }
  // Fill colour of the glyphs (the node colour and opacity tint it further).
  void setTextColor(Color4B color) { textColor_ = color; }
  Color4B textColor() const { return textColor_; }
  // Outline of width points around the glyphs; a fitted label grows by the width on every side.
  void enableOutline(Color4B color, float width);
  void disableOutline();
  Color4B outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }

  // Lines and glyph pen positions in the label's space, for the renderer.
  const TextLayout& layout() const { return layout_; }
  // The face drawn, or null.
  const FontFace* face() const { return face_.get(); }

  // Outline glyphs first, then the glyphs, tinted by the node's colour and opacity.
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  void resolveFont();
  void relayout();

  std::string text_;
  std::string font_;
  std::string fontPath_;
  bool systemFont_;
  float fileFontSize_;
  float systemFontSize_;
  Size box_;
  TextHAlignment hAlign_;
  TextVAlignment vAlign_;
  Color4B textColor_;
  Color4B outlineColor_;
  float outlineWidth_;
  std::shared_ptr<const FontFace> face_;
  TextLayout layout_;
};

}  // namespace eng
