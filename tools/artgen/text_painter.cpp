#include "text_painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace artgen {

namespace {

FT_Face faceOf(void* p) { return static_cast<FT_Face>(p); }

std::vector<std::u32string> splitLines(const std::string& utf8) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra) && i + j < utf8.size(); ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
    i += j;
    if (cp == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(cp);
  }
  return lines;
}

}  // namespace

TextPainter::TextPainter(const std::string& fontPath) : library_(nullptr), face_(nullptr) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error_ = "FreeType does not start";
    return;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    error_ = "cannot read the font \"" + fontPath + "\"";
    return;
  }
  face_ = face;
}

TextPainter::~TextPainter() {
  if (face_) FT_Done_Face(faceOf(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

Glyph TextPainter::glyph(char32_t c, int pixelSize) {
  Glyph g;
  FT_Face face = faceOf(face_);
  if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return g;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int row = 0; row < g.height; ++row)
    std::copy(bm.buffer + row * bm.pitch, bm.buffer + row * bm.pitch + g.width,
              g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.width);
  return g;
}

void TextPainter::lineMetrics(int pixelSize, int* ascender, int* descender, int* lineHeight) {
  FT_Face face = faceOf(face_);
  *ascender = *descender = *lineHeight = pixelSize;
  if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return;
  *ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  *descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  *lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
}

int TextPainter::measure(const std::u32string& line, int pixelSize) {
  FT_Face face = faceOf(face_);
  if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return 0;
  int w = 0;
  // Advances only: the outlines are not rendered.
  for (char32_t c : line)
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) w += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  return w;
}

void TextPainter::drawCaption(Canvas& canvas, int x, int y, int w, int h, const std::string& text) {
  if (!face_ || text.empty()) return;
  std::vector<std::u32string> lines = splitLines(text);
  const int n = static_cast<int>(lines.size());
  const int margin = std::clamp(std::min(w, h) / 10, 1, 6);
  const int boxW = w - 2 * margin, boxH = h - 2 * margin;
  if (boxW < 4 || boxH < 4) return;
  int size = std::clamp(std::min(boxH / n * 4 / 5, h / 3 + 4), 6, 40);
  int asc = 0, desc = 0, lineH = 0;
  for (; size > 6; --size) {
    lineMetrics(size, &asc, &desc, &lineH);
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, measure(line, size));
    if (widest <= boxW && lineH * n <= boxH + lineH / 4) break;
  }
  lineMetrics(size, &asc, &desc, &lineH);
  const Rgba ink{255, 255, 255, 255}, outline{20, 20, 20, 255};
  int top = y + (h - lineH * n) / 2;
  for (int i = 0; i < n; ++i) {
    int pen = x + (w - measure(lines[static_cast<std::size_t>(i)], size)) / 2;
    int baseline = top + i * lineH + asc;
    for (char32_t c : lines[static_cast<std::size_t>(i)]) {
      Glyph g = glyph(c, size);
      for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < g.height; ++row) {
          for (int col = 0; col < g.width; ++col) {
            int cover = g.coverage[static_cast<std::size_t>(row) * g.width + col];
            if (!cover) continue;
            int px = pen + g.left + col, py = baseline - g.top + row;
            if (pass == 0) {
              for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) canvas.blend(px + dx, py + dy, outline, cover / 2);
            } else {
              canvas.blend(px, py, ink, cover);
            }
          }
        }
      }
      pen += g.advance;
    }
  }
}

}  // namespace artgen
