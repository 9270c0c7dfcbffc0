// A bitmap font read from an AngelCode BMFont text file (".fnt"): glyph boxes in page images,
// advances, line height and kerning pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/text_layout.h"

namespace eng {

struct BitmapGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // box in the page image, pixels (y down)
  int xOffset = 0, yOffset = 0;             // from the pen to the box, pixels (y down from the line top)
  int xAdvance = 0;
  int page = 0;
};

class BitmapFont : public TextMetrics {
 public:
  // Parses the text of a ".fnt" file; `folder` (ending with '/') is where its page images lie.
  // Null with *error on a damaged file.
  static std::unique_ptr<BitmapFont> parse(const std::string& text, const std::string& folder, std::string* error);

  float advance(char32_t c) const override;
  float kerning(char32_t left, char32_t right) const override;
  float lineHeight() const override { return static_cast<float>(lineHeight_); }
  // Distance from the line top to the baseline, pixels.
  int base() const { return base_; }
  // Nominal size of the face ("info size"), pixels.
  int size() const { return size_; }
  // Page image paths (the folder of the ".fnt" joined with the page's file name), by page id.
  const std::vector<std::string>& pages() const { return pages_; }
  // Glyph of a codepoint, or null.
  const BitmapGlyph* glyph(char32_t c) const;

 private:
  BitmapFont();
  int lineHeight_;
  int base_;
  int size_;
  std::vector<std::string> pages_;
  std::unordered_map<char32_t, BitmapGlyph> glyphs_;
  std::unordered_map<std::uint64_t, int> kerning_;
};

}  // namespace eng
