// Text drawn from a TTF file with FreeType: captions fitted into placeholder boxes and single
// glyphs for bitmap fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

// One rendered glyph: an 8-bit coverage bitmap and its metrics in pixels.
struct Glyph {
  int width = 0, height = 0;
  int left = 0, top = 0;  // bitmap origin from the pen: right, up to the top row
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

class TextPainter {
 public:
  // Opens the font file; ok() is false (and error() says why) when FreeType cannot read it.
  explicit TextPainter(const std::string& fontPath);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }

  // Draws text ('\n' breaks lines) centred in the w x h box at (x, y), as large as fits (at most
  // a third of the box height a line), light on a dark outline so it reads on any fill.
  void drawCaption(Canvas& canvas, int x, int y, int w, int h, const std::string& text);
  // Renders one code point at pixelSize; a missing glyph gives the font's fallback glyph.
  Glyph glyph(char32_t c, int pixelSize);
  // Ascender and descender (positive, below the baseline) at pixelSize, and the line height.
  void lineMetrics(int pixelSize, int* ascender, int* descender, int* lineHeight);

 private:
  // Width in pixels of one line at pixelSize.
  int measure(const std::u32string& line, int pixelSize);

  void* library_;
  void* face_;
  std::string error_;
};

}  // namespace artgen
