/*
 * Fits, wraps and paints text with one font file through Cairo and FreeType. The constructor opens
 * the face or leaves face_ null with a reason in error_, and drawText and glyph then draw nothing.
 * drawText shrinks the size until wrap, measure and metrics agree that the text fits, then paints
 * shadow, outline and ink from one copied path. drawTextUpwards turns the canvas and reuses it,
 * and glyph renders a single character into its own small picture.
 */
#include "text_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sstream>

#include "picture.h"

namespace artgen {

namespace {

// One FreeType library for the process: Cairo may keep a face in its caches after the painter
// that opened it has gone, and the face needs its library.
FT_Library library() {
  // Runs once, on the first call. A failed start is remembered too, so later painters get the same
  // null.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

// Cairo tells user data apart by the address of the key, so its contents do not matter.
const cairo_user_data_key_t kFaceKey{};

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Six bits go into each trailing byte and the rest into the lead byte, whose top bits give the
// length: U+00E9 becomes C3 A9.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  // Empty text still gives one empty line, so callers can count on at least one. A final newline
  // adds no line of its own.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

TextPainter::TextPainter(const std::string& fontPath) : face_(nullptr) {
  FT_Library lib = library();
  if (!lib) {
    error_ = "FreeType does not start";
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    error_ = "cannot read the font \"" + fontPath + "\"";
    return;
  }
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo frees the FreeType face with its own font face.
  if (cairo_font_face_set_user_data(face_, &kFaceKey, face, doneFace) != CAIRO_STATUS_SUCCESS) {
    // The callback was not attached, so the FreeType face has to be closed by hand, after the
    // Cairo face that uses it.
    cairo_font_face_destroy(face_);
    FT_Done_Face(face);
    face_ = nullptr;
    error_ = "cannot use the font \"" + fontPath + "\"";
  }
}

TextPainter::~TextPainter() {
  // Drops only the painter's reference; doneFace runs when Cairo lets go of the last one.
  if (face_) cairo_font_face_destroy(face_);
}

void TextPainter::setFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, face_);
  cairo_set_font_size(cr, size);
}

double TextPainter::measure(const std::string& line, double size) {
  Picture scratch(1, 1);
  setFont(scratch.cr(), size);
  cairo_text_extents_t e;
  cairo_text_extents(scratch.cr(), line.c_str(), &e);
  // The advance, not the ink width, so spaces at the ends count as well.
  return e.x_advance;
}

LineMetrics TextPainter::metrics(double size) {
  Picture scratch(1, 1);
  setFont(scratch.cr(), size);
  cairo_font_extents_t e;
  cairo_font_extents(scratch.cr(), &e);
  return {e.ascent, e.descent, e.height};
}

std::vector<std::string> TextPainter::wrap(const std::string& text, double size, double width) {
  std::vector<std::string> out;
  for (const std::string& line : splitLines(text)) {
    // A line that fits keeps its spacing as typed; one that is wrapped has runs of blanks reduced
    // to single spaces.
    if (measure(line, size) <= width || line.find(' ') == std::string::npos) {
      out.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string word, current;
    while (words >> word) {
      std::string longer = current.empty() ? word : current + " " + word;
      // The test for an empty current lets a word wider than the box stand on a line of its own
      // instead of pushing an empty line before it.
      if (!current.empty() && measure(longer, size) > width) {
        out.push_back(current);
        current = word;
      } else {
        current = longer;
      }
    }
    out.push_back(current);
  }
  return out;
}

double TextPainter::drawText(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                             const TextStyle& style) {
  if (!face_ || text.empty() || w < 4 || h < 4) return 0;
  double size = std::min(style.maxSize, h);
  std::vector<std::string> lines;
  LineMetrics m;
  // Steps are 4% of the size but at least 0.5, so large text shrinks fast: 30 goes to 28.8, 10 to
  // 9.5. The first size at or below minSize is taken even if the text overflows.
  for (;; size -= std::max(0.5, size * 0.04)) {
    // Outline and weight are given for size 32 and scale with the text: an outline of 4 at size 16
    // takes 2 pixels on each side.
    const double pad = style.outlineWidth * size / 32;
    lines = wrap(text, size, w - 2 * pad);
    m = metrics(size);
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(line, size));
    // The last line needs no spacing below it. With ascent 24, descent 6 and height 36, two lines
    // take 72 - 6 = 66.
    const double tall = m.height * static_cast<double>(lines.size()) - (m.height - m.ascent - m.descent);
    if ((widest + 2 * pad <= w && tall + 2 * pad <= h) || size <= style.minSize) break;
  }
  const double scale = size / 32;
  const double lineGap = m.height;
  const double total = lineGap * static_cast<double>(lines.size()) - (m.height - m.ascent - m.descent);
  // Centres the block, then goes down by the ascent because Cairo places text by its baseline.
  double baseline = y + (h - total) / 2 + m.ascent;
  SavedState keep(cr);
  setFont(cr, size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  for (const std::string& line : lines) {
    cairo_move_to(cr, x + (w - measure(line, size)) / 2, baseline);
    cairo_text_path(cr, line.c_str());
    baseline += lineGap;
  }
  // Stroking and filling use up the current path, so a copy serves all the layers. Its points are
  // in user space, which lets the shadow's translation move them.
  cairo_path_t* path = cairo_copy_path(cr);
  if (style.shadow) {
    SavedState s(cr);
    cairo_new_path(cr);
    cairo_translate(cr, 0, std::max(1.0, 2 * scale));
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * style.ink.a / 255.0);
    // A stroke lies half on each side of the path, so the width is doubled to reach the full
    // distance outwards.
    cairo_set_line_width(cr, (style.outlineWidth + style.weight) * scale * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  // Painted before the ink, which then covers the inner half of the stroke.
  if (style.outlineWidth > 0) {
    setSource(cr, style.outline);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, (style.outlineWidth + style.weight) * scale * 2);
    cairo_stroke(cr);
  }
  setSource(cr, style.ink);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  if (style.weight > 0) {
    cairo_set_line_width(cr, style.weight * scale * 2);
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
  cairo_path_destroy(path);
  return size;
}

double TextPainter::drawTextUpwards(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                                    const TextStyle& style) {
  SavedState keep(cr);
  // With the origin at the bottom left and a quarter turn anticlockwise, x runs up the box and y
  // runs to the right. That is why h is passed as the width and w as the height.
  cairo_translate(cr, x, y + h);
  cairo_rotate(cr, -M_PI / 2);
  return drawText(cr, 0, 0, h, w, text, style);
}

Glyph TextPainter::glyph(char32_t c, int pixelSize, Rgba ink, Rgba outline) {
  Glyph g;
  if (!face_) return g;
  Picture scratch(1, 1);
  setFont(scratch.cr(), pixelSize);
  cairo_scaled_font_t* font = cairo_get_scaled_font(scratch.cr());
  const std::string text = utf8(c);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS ||
      count < 1)
    return g;
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(font, glyphs, 1, &e);
  g.advance = static_cast<int>(std::lround(e.x_advance));
  // The ink box with a pixel of outline on every side.
  const int x0 = static_cast<int>(std::floor(e.x_bearing)) - 1;
  const int y0 = static_cast<int>(std::floor(e.y_bearing)) - 1;
  const int x1 = static_cast<int>(std::ceil(e.x_bearing + e.width)) + 1;
  const int y1 = static_cast<int>(std::ceil(e.y_bearing + e.height)) + 1;
  // A character without ink, such as a space, returns with its advance but no picture.
  if (e.width <= 0 || e.height <= 0) {
    cairo_glyph_free(glyphs);
    return g;
  }
  // A bearing of 0.6 and a width of 5.2 give x0 = -1 and x1 = 7, so 8 columns. top is the distance
  // from the baseline up to the first row.
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.left = x0;
  g.top = -y0;
  Picture art(g.width, g.height);
  cairo_t* cr = art.cr();
  setFont(cr, pixelSize);
  // Moves the glyph's origin so that the corner of the padded box falls on pixel 0,0.
  glyphs[0].x = -x0;
  glyphs[0].y = -y0;
  cairo_glyph_path(cr, glyphs, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSource(cr, outline);
  // Width 2 puts one pixel outside the shape, which is the margin added to the box; a wider stroke
  // would be clipped.
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  setSource(cr, ink);
  cairo_fill(cr);
  cairo_glyph_free(glyphs);
  g.rgba = art.image().pixels;
  return g;
}

}  // namespace artgen
