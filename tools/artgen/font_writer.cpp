#include "font_writer.h"

#include <algorithm>

#include "sheet_writer.h"
#include "shelf_packer.h"

namespace artgen {

bool writeBitmapFont(const FontDesc& font, TextPainter& painter, const std::string& outDir, std::string* error) {
  std::vector<Glyph> glyphs;
  std::vector<std::pair<int, int>> boxes;
  for (char32_t c : font.characters) {
    glyphs.push_back(painter.glyph(c, font.pixelSize));
    // An outline pixel on every side.
    boxes.emplace_back(glyphs.back().width + 2, glyphs.back().height + 2);
  }
  auto page = packShelves(boxes, 2048, 1);
  if (!page) {
    *error = "the glyphs of \"" + font.fnt + "\" do not fit one page";
    return false;
  }
  int asc = 0, desc = 0, lineH = 0;
  painter.lineMetrics(font.pixelSize, &asc, &desc, &lineH);
  Canvas canvas(page->width, page->height);
  const Rgba outline = shade(font.fill, 0.25);
  std::string fnt;
  const std::string pageName =
      font.fnt.substr(font.fnt.find_last_of('/') + 1, font.fnt.size() - font.fnt.find_last_of('/') - 5) + ".png";
  fnt += "info face=\"DejaVu Sans\" size=" + std::to_string(font.pixelSize) +
         " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
  fnt += "common lineHeight=" + std::to_string(lineH) + " base=" + std::to_string(asc) +
         " scaleW=" + std::to_string(page->width) + " scaleH=" + std::to_string(page->height) + " pages=1 packed=0\n";
  fnt += "page id=0 file=\"" + pageName + "\"\n";
  fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const Placement& at = page->places[i];
    for (int pass = 0; pass < 2; ++pass)
      for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col) {
          int cover = g.coverage[static_cast<std::size_t>(row) * g.width + col];
          if (!cover) continue;
          int px = at.x + 1 + col, py = at.y + 1 + row;
          if (pass == 0) {
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) canvas.blend(px + dx, py + dy, outline, cover / 2);
          } else {
            canvas.blend(px, py, font.fill, cover);
          }
        }
    fnt += "char id=" + std::to_string(static_cast<unsigned>(font.characters[i])) + " x=" + std::to_string(at.x) +
           " y=" + std::to_string(at.y) + " width=" + std::to_string(boxes[i].first) +
           " height=" + std::to_string(boxes[i].second) + " xoffset=" + std::to_string(g.left - 1) +
           " yoffset=" + std::to_string(asc - g.top - 1) + " xadvance=" + std::to_string(g.advance) +
           " page=0 chnl=15\n";
  }
  auto png = pngBytes(canvas);
  if (!png) {
    *error = "cannot encode the page of \"" + font.fnt + "\"";
    return false;
  }
  const std::string folder = font.fnt.substr(0, font.fnt.find_last_of('/') + 1);
  return writeFile(outDir + "/" + font.fnt, fnt, error) && writeFile(outDir + "/" + folder + pageName, *png, error);
}

}  // namespace artgen
