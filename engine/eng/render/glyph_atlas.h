// Glyphs of one FreeType face at its current size, rasterised on first use and packed into
// RGBA atlas pages (white, coverage in alpha, premultiplied) that the texture program draws tinted.
// An outline width > 0 also gives each glyph's stroked form, drawn under the glyph for outlined text.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/geometry.h"

namespace eng {

struct AtlasGlyph {
  unsigned texture = 0;  // GL name of the page, 0 for a glyph with no pixels (space)
  // Box of the bitmap relative to the pen on the baseline, design points, y up.
  Rect box;
  // Texture coordinates of the box's lower-left and upper-right corners (v down the page).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GlyphAtlas {
 public:
  // Side of an atlas page in pixels.
  static constexpr int kPageSize = 512;

  // face is an FT_Face already set to its pixel size; it must outlive the atlas. outlineWidth in
  // design points (0: no outline).
  GlyphAtlas(void* face, float outlineWidth);
  // Deletes the pages (the GL context must be current).
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of codepoint c (its stroked form when outline is true and the atlas has an
  // outline width); a codepoint the face lacks gives its missing-glyph box.
  const AtlasGlyph& glyph(char32_t c, bool outline = false);
  float outlineWidth() const { return outlineWidth_; }
  // Pages made so far.
  std::size_t pageCount() const { return pages_.size(); }

 private:
  // Places a w x h bitmap (one byte of coverage per pixel, rows top down) in a page.
  AtlasGlyph pack(const std::uint8_t* coverage, int w, int h, int pitch, float left, float top);
  void newPage();

  void* face_;
  void* stroker_;
  float outlineWidth_;
  std::vector<unsigned> pages_;
  // Shelf packing in the last page: cursor and the current shelf's height.
  int cursorX_;
  int cursorY_;
  int shelfHeight_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace eng
