// Parsed ".fnt" bitmap fonts by file, shared by the bitmap-font labels.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "eng/bitmap_font.h"

namespace eng {

class BitmapFontCache {
 public:
  // The one cache (made on first use; the test kit's reset destroys it).
  static BitmapFontCache& instance();
  BitmapFontCache(const BitmapFontCache&) = delete;
  BitmapFontCache& operator=(const BitmapFontCache&) = delete;

  // Font of a ".fnt" resource, read on first request; null when missing or damaged (logged once
  // per file).
  std::shared_ptr<const BitmapFont> font(const std::string& fntFile);
  // Forgets every font no label uses.
  void removeUnusedFonts();

 private:
  BitmapFontCache();
  ~BitmapFontCache();
  static void destroy();

  std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
  std::unordered_set<std::string> failed_;
};

}  // namespace eng
