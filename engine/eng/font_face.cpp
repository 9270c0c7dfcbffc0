/*
 * Opens a scalable font through FreeType and answers text measurements from it. open() checks the
 * library and the file, sets the size and only then hands the FT_Face to a FontFace, which closes
 * it on destruction. FreeType reports these metrics in 1/64 pixel, so each is divided by 64 on the
 * way out. Advances are measured on first request and then remembered per codepoint.
 */
#include "eng/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <system_error>

#include "eng/font_library.h"

namespace eng {

std::unique_ptr<FontFace> FontFace::open(std::shared_ptr<FontLibrary> library, const std::string& path, float size,
                                         std::string* error) {
  if (!library || !library->handle()) {
    if (error) *error = "FreeType is not available";
    return nullptr;
  }
  // FreeType opens the file itself; anything but a regular file (a FIFO would block the open) is
  // refused first.
  std::error_code ec;
  // With ec passed, a missing or unreadable path yields false here instead of an exception.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "not a regular file";
    return nullptr;
  }
  FT_Face face = nullptr;
  FT_Error rc = FT_New_Face(static_cast<FT_Library>(library->handle()), path.c_str(), 0, &face);
  if (rc != 0) {
    if (error) *error = "FreeType error " + std::to_string(rc);
    return nullptr;
  }
  // At 72 dpi a point is a pixel, and the size goes in as 1/64 units: 12.5 becomes 800. The width
  // of 0 means "same as the height".
  if (!FT_IS_SCALABLE(face) ||
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
    // No FontFace owns the handle yet, so it must be closed here.
    FT_Done_Face(face);
    if (error) *error = "the face cannot be scaled to " + std::to_string(size);
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(std::move(library), face, path, size));
}

FontFace::FontFace(std::shared_ptr<FontLibrary> library, void* face, std::string path, float size)
    : library_(std::move(library)),
      face_(face),
      path_(std::move(path)),
      size_(size),
      lineHeight_(0),
      ascender_(0),
      descender_(0),
      hasKerning_(false) {
  auto* f = static_cast<FT_Face>(face_);
  lineHeight_ = static_cast<float>(f->size->metrics.height) / 64.0f;
  ascender_ = static_cast<float>(f->size->metrics.ascender) / 64.0f;
  // FreeType's descender is normally negative, below the baseline; the sign is flipped to give a
  // distance.
  descender_ = -static_cast<float>(f->size->metrics.descender) / 64.0f;
  hasKerning_ = FT_HAS_KERNING(f);
}

// The body runs before library_ is released, so the library is still alive when the face closes.
FontFace::~FontFace() { FT_Done_Face(static_cast<FT_Face>(face_)); }

unsigned FontFace::glyphIndex(char32_t c) const { return FT_Get_Char_Index(static_cast<FT_Face>(face_), c); }

float FontFace::advance(char32_t c) const {
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  auto* f = static_cast<FT_Face>(face_);
  float adv = 0;
  // A codepoint the face lacks measures as its missing-glyph box (index 0).
  if (FT_Load_Glyph(f, glyphIndex(c), FT_LOAD_DEFAULT) == 0) adv = static_cast<float>(f->glyph->advance.x) / 64.0f;
  // A failed load is stored as 0 as well, so it is not tried again.
  advances_.emplace(c, adv);
  return adv;
}

float FontFace::kerning(char32_t left, char32_t right) const {
  if (!hasKerning_) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(static_cast<FT_Face>(face_), glyphIndex(left), glyphIndex(right), FT_KERNING_DEFAULT, &delta) != 0)
    return 0;
  return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace eng
