// Text set in the project's TTF with Cairo: captions and text frames fitted into their boxes, and
// the glyphs of the bitmap fonts.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "manifest.h"

namespace artgen {

// How a text is set: its ink, an outline around every glyph (width in pixels at the chosen size,
// relative to 32 px), extra weight (an ink stroke of its own, same scale), a drop shadow, and the
// largest size it may take.
struct TextStyle {
  Rgba ink{255, 255, 255, 255};
  Rgba outline{30, 20, 16, 255};
  double outlineWidth = 4;
  double weight = 0.8;
  bool shadow = true;
  double maxSize = 40;
  double minSize = 7;
};

// Font-wide measures at a pixel size.
struct LineMetrics {
  double ascent = 0, descent = 0, height = 0;
};

// One glyph of a bitmap font: its coverage drawn with its outline, and its measures in pixels.
struct Glyph {
  int width = 0, height = 0;  // the bitmap, outline included
  int left = 0, top = 0;      // bitmap origin from the pen: right, and up to the top row
  int advance = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA, rows from the top
};

// The lines of a text, split at '\n' (one empty line for an empty text).
std::vector<std::string> splitLines(const std::string& text);

class TextPainter {
 public:
  // Opens the font file; ok() is false (and error() says why) when it cannot be read.
  explicit TextPainter(const std::string& fontPath);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }

  // Draws text ('\n' breaks lines, long lines wrap at spaces) centred in the box, as large as
  // fits up to style.maxSize. Returns the size used (0 when nothing fits).
  double drawText(cairo_t* cr, double x, double y, double w, double h, const std::string& text, const TextStyle& style);
  // The same, turned a quarter to read bottom to top (a tall narrow tab).
  double drawTextUpwards(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                         const TextStyle& style);
  // The width in pixels of one line at a size.
  double measure(const std::string& line, double size);
  LineMetrics metrics(double size);
  // One character at pixelSize in ink with a one-pixel outline.
  Glyph glyph(char32_t c, int pixelSize, Rgba ink, Rgba outline);

 private:
  // Lines of text wrapped to width at size.
  std::vector<std::string> wrap(const std::string& text, double size, double width);
  void setFont(cairo_t* cr, double size);

  cairo_font_face_t* face_;
  std::string error_;
};

}  // namespace artgen
