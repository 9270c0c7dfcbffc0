/*
 * Rasterises glyphs with FreeType on first request and packs them into shared texture pages.
 * GlyphAtlas::glyph looks in its cache, renders the plain or stroked form on a miss, and hands the
 * bitmap to pack, which has GlyphPages::place copy it into the last page. Each atlas counts once
 * as a user of each page it has glyphs on, and its destructor gives those counts back, which is
 * what lets pages be freed or reused. Rendering a new glyph and releasing pages need a current GL
 * context.
 */
#include "eng/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "eng/log.h"
#include "eng/render/gl_texture.h"

namespace eng {

namespace {
// Free pixels around each glyph in a page, so that linear filtering never reads a neighbour.
constexpr int kPadding = 1;
}  // namespace

GlyphPages::~GlyphPages() {
  for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
  if (!pages_.empty()) noteTextureContentChanged();
}

void GlyphPages::clear(unsigned texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  noteTextureContentChanged();
}

void GlyphPages::newPage() {
  // A page starts with no users; pack registers the atlas after place has returned the page's id.
  pages_.push_back({nextId_++, makeTexture(kPageSize, kPageSize, nullptr), 0});
  cursorX_ = 0;
  cursorY_ = 0;
  shelfHeight_ = 0;
}

unsigned GlyphPages::place(const std::uint8_t* coverage, int w, int h, int pitch, AtlasGlyph* g) {
  // Even an empty page could not hold such a glyph, so it is turned away before the cursor moves.
  if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) {
    log("font: a %d x %d glyph does not fit an atlas page; it is not drawn", w, h);
    return 0;
  }
  // A glyph 20 wide takes 22 with its padding, so at cursor 500 it would reach 522, past 512, and
  // starts a new shelf below the tallest glyph of this one.
  if (pages_.empty() || cursorX_ + w + 2 * kPadding > kPageSize) {
    // Next shelf.
    cursorY_ += shelfHeight_;
    cursorX_ = 0;
    shelfHeight_ = 0;
  }
  // Only the last page is ever filled; space left on earlier ones stays unused.
  if (pages_.empty() || cursorY_ + h + 2 * kPadding > kPageSize) newPage();
  int x = cursorX_ + kPadding;
  int y = cursorY_ + kPadding;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // Rows of the source are pitch bytes apart, which may be more than w.
      std::uint8_t a = coverage[row * pitch + col];
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + col) * 4];
      p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
    }
  }
  const Page& page = pages_.back();
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  noteTextureContentChanged();
  cursorX_ += w + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
  g->texture = page.texture;
  const float side = static_cast<float>(kPageSize);
  g->u0 = static_cast<float>(x) / side;
  g->u1 = static_cast<float>(x + w) / side;
  g->v0 = static_cast<float>(y + h) / side;  // the box's bottom edge is the bitmap's last row
  g->v1 = static_cast<float>(y) / side;
  return page.id;
}

void GlyphPages::forget() {
  // nextId_ keeps counting, so an atlas that later releases a page from before finds no match and
  // cannot touch a new page by mistake.
  pages_.clear();
  cursorX_ = cursorY_ = shelfHeight_ = 0;
}

void GlyphPages::addUser(unsigned id) {
  for (Page& p : pages_)
    if (p.id == id) ++p.users;
}

void GlyphPages::removeUser(unsigned id) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Page& p = pages_[i];
    // The count drops only for the matching page, since the id test comes first.
    if (p.id != id || --p.users > 0) continue;
    if (i + 1 == pages_.size()) {
      // The page being filled: emptied and filled again from its start.
      clear(p.texture);
      cursorX_ = cursorY_ = shelfHeight_ = 0;
    } else {
      // The packing cursor belongs to the last page, so removing an earlier one leaves it valid.
      glDeleteTextures(1, &p.texture);
      noteTextureContentChanged();
      pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

GlyphAtlas::GlyphAtlas(void* face, float outlineWidth, std::shared_ptr<GlyphPages> pages)
    : face_(face),
      stroker_(nullptr),
      outlineWidth_(outlineWidth),
      pages_(pages ? std::move(pages) : std::make_shared<GlyphPages>()) {
  if (outlineWidth_ > 0) {
    auto* f = static_cast<FT_Face>(face_);
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(f->glyph->library, &stroker) == 0) {
      // FreeType takes the radius in 26.6 fixed point: a width of 1.5 becomes 96.
      FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outlineWidth_ * 64)), FT_STROKER_LINECAP_ROUND,
                     FT_STROKER_LINEJOIN_ROUND, 0);
      stroker_ = stroker;
    } else {
      log("font: cannot make an outline stroker; outlines are left out");
    }
  }
}

GlyphAtlas::~GlyphAtlas() {
  if (stroker_) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
  for (unsigned page : used_) pages_->removeUser(page);
}

AtlasGlyph GlyphAtlas::pack(const std::uint8_t* coverage, int w, int h, int pitch, float left, float top) {
  AtlasGlyph g;
  // top is the height of the first row above the baseline. With top 9 and h 12 the box starts at
  // -3, below the baseline.
  g.box = Rect(left, top - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h));
  // A glyph without pixels, such as a space, keeps texture 0 and takes no room in a page.
  if (w <= 0 || h <= 0) return g;
  const unsigned page = pages_->place(coverage, w, h, pitch, &g);
  // Each page is listed once however many glyphs it holds, so the destructor's single removeUser
  // balances the single addUser.
  if (page != 0 && std::find(used_.begin(), used_.end(), page) == used_.end()) {
    used_.push_back(page);
    pages_->addUser(page);
  }
  return g;
}

const AtlasGlyph& GlyphAtlas::glyph(char32_t c, bool outline) {
  bool stroked = outline && stroker_;
  // The lowest bit tells the two forms apart: 'A' (65) is 130 plain and 131 stroked. Without a
  // stroker, an outline request shares the plain entry.
  std::uint64_t key = (static_cast<std::uint64_t>(c) << 1) | (stroked ? 1 : 0);
  auto it = glyphs_.find(key);
  // References into the map stay valid when later glyphs are added.
  if (it != glyphs_.end()) return it->second;
  auto* face = static_cast<FT_Face>(face_);
  AtlasGlyph result;
  FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
    log("font: cannot load the glyph of U+%04X", static_cast<unsigned>(c));
    // The empty result is cached too, so a failing glyph is tried and logged once per form.
    return glyphs_[key] = result;
  }
  if (!stroked) {
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      // This bitmap lives in the face's glyph slot, which the next load overwrites; place copies
      // the pixels out before that.
      const FT_Bitmap& bm = face->glyph->bitmap;
      result = pack(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch,
                    static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top));
    }
    return glyphs_[key] = result;
  }
  FT_Glyph g = nullptr;
  // The glyph is copied out of the slot, replaced by its outer border, then by a bitmap. Each
  // conversion frees the form it replaces and updates g; if a step fails, the rest are skipped and
  // the result stays empty.
  if (FT_Get_Glyph(face->glyph, &g) == 0 && g->format == FT_GLYPH_FORMAT_OUTLINE &&
      FT_Glyph_StrokeBorder(&g, static_cast<FT_Stroker>(stroker_), false, true) == 0 &&
      FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    result = pack(bg->bitmap.buffer, static_cast<int>(bg->bitmap.width), static_cast<int>(bg->bitmap.rows),
                  bg->bitmap.pitch, static_cast<float>(bg->left), static_cast<float>(bg->top));
  }
  // Frees whichever form g reached, also after a failed step.
  if (g) FT_Done_Glyph(g);
  return glyphs_[key] = result;
}

}  // namespace eng
