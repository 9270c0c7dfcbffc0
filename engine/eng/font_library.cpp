/*
 * Starts FreeType on construction and shuts it down on destruction; a failed start leaves the
 * handle null.
 */
#include "eng/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace eng {

FontLibrary::FontLibrary() : library_(nullptr) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

FontLibrary::~FontLibrary() {
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

}  // namespace eng
