/*
 * Hands out shared font faces from one cache built on first use. A lookup tries the open faces,
 * then the paths that failed before, and only then opens the file through the FreeType library
 * that its faces share.
 */
#include "eng/font_cache.h"

#include <cstdio>

#include "eng/font_library.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {
FontCache* g_cache = nullptr;
}  // namespace

FontCache& FontCache::instance() {
  if (!g_cache) {
    g_cache = new FontCache();
    registerResetHook(&FontCache::destroy);
  }
  return *g_cache;
}

void FontCache::destroy() {
  delete g_cache;
  // Cleared so that the next instance() builds a new cache instead of returning a dangling one.
  g_cache = nullptr;
}

FontCache::FontCache() : library_(std::make_shared<FontLibrary>()) {}
FontCache::~FontCache() = default;

std::shared_ptr<const FontFace> FontCache::face(const std::string& path, float size) {
  char sizeText[32];
  std::snprintf(sizeText, sizeof sizeText, "#%.3f", static_cast<double>(size));
  // Size 12 appends "#12.000", so sizes that print alike to three decimals share one face.
  std::string key = path + sizeText;
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  if (failed_.count(path)) return nullptr;
  std::string why;
  std::shared_ptr<const FontFace> face = FontFace::open(library_, path, size, &why);
  if (!face) {
    // An unreadable file stays unreadable: one line, not one per label.
    if (failed_.insert(path).second) log("FontCache: cannot open font \"%s\": %s", path.c_str(), why.c_str());
    return nullptr;
  }
  faces_.emplace(key, face);
  return face;
}

void FontCache::removeUnusedFaces() {
  // A count of 1 means that only the map still holds the face.
  std::erase_if(faces_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
