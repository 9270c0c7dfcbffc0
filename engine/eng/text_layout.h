// Line breaking and alignment of label text, shared by the TTF and the bitmap-font labels (the
// renderer draws the glyphs where the layout puts them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eng/geometry.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Horizontal metrics of a font at one size, in design points.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Pen advance after the glyph of codepoint c.
  virtual float advance(char32_t c) const = 0;
  // Extra pen movement between the glyphs of left and right (usually negative or 0).
  virtual float kerning(char32_t left, char32_t right) const = 0;
  // Distance between the tops of two lines.
  virtual float lineHeight() const = 0;
};

struct LaidGlyph {
  char32_t codepoint;
  float x;  // pen position of the glyph from the line's left edge
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // without trailing spaces
  float x = 0;      // left edge in the label's space, after alignment
  float top = 0;    // top edge in the label's space (y up), after alignment
};

struct TextLayout {
  std::vector<LaidLine> lines;
  Size textSize;  // widest line by the number of lines times the line height
};

// Codepoints of UTF-8 text; a malformed sequence gives U+FFFD per bad byte.
std::u32string decodeUtf8(std::string_view text);

// Breaks text into lines at '\n' and, when maxWidth > 0, greedily at spaces (a word wider than
// maxWidth is broken between characters; ideographs break anywhere).
TextLayout layoutText(const std::u32string& text, const TextMetrics& metrics, float maxWidth);

// Places the lines inside a box of size `box` (origin lower-left, y up) by the alignments, with
// `inset` points kept free on every side.
void alignLayout(TextLayout& layout, Size box, TextHAlignment h, TextVAlignment v, float lineHeight, float inset);

}  // namespace eng
