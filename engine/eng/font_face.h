// A TrueType face at one pixel size (FreeType), with cached glyph advances.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "eng/text_layout.h"

namespace eng {

// Owns FreeType's library handle; faces hold it so that it outlives them.
class FontLibrary;

class FontFace : public TextMetrics {
 public:
  // Opens the font file at `size` pixels (one pixel is one design point); null when FreeType
  // cannot read it (*error says why).
  static std::unique_ptr<FontFace> open(std::shared_ptr<FontLibrary> library, const std::string& path, float size,
                                        std::string* error);
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  float size() const { return size_; }
  // Hinted advance (FreeType's default load flags, as the renderer rasterises them).
  float advance(char32_t c) const override;
  // Kerning from the face's kerning table, 0 without one.
  float kerning(char32_t left, char32_t right) const override;
  // The face's line spacing at this size.
  float lineHeight() const override { return lineHeight_; }
  // Distance from the top of a line to its baseline, and from the baseline down (positive).
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }
  // FreeType's FT_Face, for the renderer.
  void* handle() const { return face_; }
  // The FreeType library the face was opened with (what is made from the face needs it alive).
  const std::shared_ptr<FontLibrary>& library() const { return library_; }

 private:
  FontFace(std::shared_ptr<FontLibrary> library, void* face, std::string path, float size);
  unsigned glyphIndex(char32_t c) const;

  std::shared_ptr<FontLibrary> library_;
  void* face_;  // FT_Face
  std::string path_;
  float size_;
  float lineHeight_;
  float ascender_;
  float descender_;
  bool hasKerning_;
  mutable std::unordered_map<char32_t, float> advances_;
};

}  // namespace eng
