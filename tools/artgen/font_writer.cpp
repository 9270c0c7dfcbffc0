/*
 * Draws a font's characters, packs them into one page and writes it as a PNG beside a text
 * description in the BMFont layout. The glyphs come first because their sizes decide the packing;
 * the placements then steer both the pixel copy and the char lines. Characters, glyphs, boxes and
 * placements share one index, so their order must stay the same throughout.
 */
#include "font_writer.h"

#include <algorithm>
#include <cmath>

#include "page_packer.h"
#include "picture.h"
#include "sheet_writer.h"

namespace artgen {

bool writeBitmapFont(const FontDesc& font, TextPainter& painter, const std::string& outDir, std::string* error) {
  const Rgba outline = shade(font.fill, 0.25);
  std::vector<Glyph> glyphs;
  std::vector<std::pair<int, int>> boxes;
  for (char32_t c : font.characters) {
    glyphs.push_back(painter.glyph(c, font.pixelSize, font.fill, outline));
    // A glyph without pixels still gets a box of 1 by 1, which keeps boxes in step with glyphs.
    boxes.emplace_back(std::max(glyphs.back().width, 1), std::max(glyphs.back().height, 1));
  }
  auto page = packPage(boxes, 2048, 1);
  if (!page) {
    *error = "the glyphs of \"" + font.fnt + "\" do not fit one page";
    return false;
  }
  const LineMetrics m = painter.metrics(font.pixelSize);
  const int ascent = static_cast<int>(std::lround(m.ascent)), lineHeight = static_cast<int>(std::lround(m.height));
  eng::Image pixels;
  pixels.width = page->width;
  pixels.height = page->height;
  pixels.pixels.assign(static_cast<std::size_t>(pixels.width) * pixels.height * 4, 0);
  std::string fnt;
  // Drops the folder and a four-character ending: fonts/big.fnt gives big.png. Without a slash,
  // npos wraps round in the unsigned sums and the result is the same.
  const std::string pageName =
      font.fnt.substr(font.fnt.find_last_of('/') + 1, font.fnt.size() - font.fnt.find_last_of('/') - 5) + ".png";
  fnt += "info face=\"DejaVu Sans\" size=" + std::to_string(font.pixelSize) +
         " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
  fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(ascent) +
         " scaleW=" + std::to_string(page->width) + " scaleH=" + std::to_string(page->height) + " pages=1 packed=0\n";
  fnt += "page id=0 file=\"" + pageName + "\"\n";
  fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const Placement& at = page->places[i];
    for (int row = 0; row < g.height; ++row)
      std::copy_n(g.rgba.begin() + static_cast<std::ptrdiff_t>(row) * g.width * 4, g.width * 4,
                  pixels.pixels.begin() + (static_cast<std::ptrdiff_t>(at.y + row) * pixels.width + at.x) * 4);
    // The yoffset counts down from the top of the line: an ascent of 30 and a glyph top of 22 give
    // 8.
    fnt += "char id=" + std::to_string(static_cast<unsigned>(font.characters[i])) + " x=" + std::to_string(at.x) +
           " y=" + std::to_string(at.y) + " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
           " xoffset=" + std::to_string(g.left) + " yoffset=" + std::to_string(ascent - g.top) +
           " xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
  }
  auto png = pngBytes(pixels);
  if (!png) {
    *error = "cannot encode the page of \"" + font.fnt + "\"";
    return false;
  }
  const std::string folder = font.fnt.substr(0, font.fnt.find_last_of('/') + 1);
  // The description goes first, and if that fails the PNG is not attempted.
  return writeFile(outDir + "/" + font.fnt, fnt, error) && writeFile(outDir + "/" + folder + pageName, *png, error);
}

}  // namespace artgen
