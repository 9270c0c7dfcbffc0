// Glyphs of one FreeType face at its current size, rasterised on first use and packed into
// RGBA atlas pages (white, coverage in alpha, premultiplied) that the texture program draws tinted.
// An outline width > 0 also gives each glyph's stroked form, drawn under the glyph for outlined text.
#pragma once

#include <cstdint>
#include <memory>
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

// Pages that glyph atlases pack their glyphs into, shelf by shelf. Atlases of every font, size and
// outline may share one set of pages, so that all text draws from the same textures. A page goes
// once no atlas with glyphs on it is left (the last one is cleared for reuse instead).
class GlyphPages {
 public:
  // Side of a page in pixels.
  static constexpr int kPageSize = 512;

  GlyphPages() = default;
  // Deletes the pages (the GL context must be current).
  ~GlyphPages();
  GlyphPages(const GlyphPages&) = delete;
  GlyphPages& operator=(const GlyphPages&) = delete;

  // Places a w x h bitmap (one byte of coverage per pixel, rows top down) and sets g's texture
  // and coordinates; returns the id of its page, 0 when it does not fit a page (logged).
  unsigned place(const std::uint8_t* coverage, int w, int h, int pitch, AtlasGlyph* g);
  // An atlas has glyphs on the page, or has them no more.
  void addUser(unsigned page);
  void removeUser(unsigned page);
  std::size_t pageCount() const { return pages_.size(); }
  // Drops every page without freeing its texture (the GL context that held them is lost).
  void forget();

 private:
  struct Page {
    unsigned id;
    unsigned texture;
    int users;
  };
  void newPage();
  static void clear(unsigned texture);

  std::vector<Page> pages_;
  unsigned nextId_ = 1;
  // Shelf packing in the last page: cursor and the current shelf's height.
  int cursorX_ = 0;
  int cursorY_ = 0;
  int shelfHeight_ = 0;
};

class GlyphAtlas {
 public:
  // Side of an atlas page in pixels.
  static constexpr int kPageSize = GlyphPages::kPageSize;

  // face is an FT_Face already set to its pixel size; it must outlive the atlas. outlineWidth in
  // design points (0: no outline). Glyphs go into `pages` (shared with other atlases), or into
  // pages of the atlas's own when it is null.
  GlyphAtlas(void* face, float outlineWidth, std::shared_ptr<GlyphPages> pages = nullptr);
  // Deletes the pages (the GL context must be current).
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of codepoint c (its stroked form when outline is true and the atlas has an
  // outline width); a codepoint the face lacks gives its missing-glyph box.
  const AtlasGlyph& glyph(char32_t c, bool outline = false);
  float outlineWidth() const { return outlineWidth_; }
  // Pages of the atlas's page set (shared ones included).
  std::size_t pageCount() const { return pages_->pageCount(); }

 private:
  // Places a w x h bitmap (one byte of coverage per pixel, rows top down) in a page.
  AtlasGlyph pack(const std::uint8_t* coverage, int w, int h, int pitch, float left, float top);

  void* face_;
  void* stroker_;
  float outlineWidth_;
  std::shared_ptr<GlyphPages> pages_;
  // Pages this atlas has glyphs on.
  std::vector<unsigned> used_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace eng
