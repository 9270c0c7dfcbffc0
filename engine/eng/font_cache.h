// Open TrueType faces by (file, size), shared by the text labels.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "eng/font_face.h"

namespace eng {

class FontCache {
 public:
  // The one cache (made on first use; the test kit's reset destroys it).
  static FontCache& instance();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Face of an absolute font path at size points; null when the file cannot be opened (logged
  // once per path).
  std::shared_ptr<const FontFace> face(const std::string& path, float size);
  // Closes every face no label uses.
  void removeUnusedFaces();
  std::size_t faceCount() const { return faces_.size(); }

 private:
  FontCache();
  ~FontCache();
  static void destroy();

  std::shared_ptr<FontLibrary> library_;
  std::unordered_map<std::string, std::shared_ptr<const FontFace>> faces_;
  std::unordered_set<std::string> failed_;
};

}  // namespace eng
