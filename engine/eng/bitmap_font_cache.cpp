/*
 * Loads bitmap fonts on demand and shares one parsed copy per resolved path. A request resolves
 * the name, looks among the loaded fonts, then among the failed paths, and only then reads and
 * parses. The cache is made on first use and registers its own destruction as a reset hook.
 */
#include "eng/bitmap_font_cache.h"

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {
BitmapFontCache* g_cache = nullptr;
}  // namespace

BitmapFontCache& BitmapFontCache::instance() {
  if (!g_cache) {
    g_cache = new BitmapFontCache();
    registerResetHook(&BitmapFontCache::destroy);
  }
  return *g_cache;
}

void BitmapFontCache::destroy() {
  delete g_cache;
  g_cache = nullptr;
}

BitmapFontCache::BitmapFontCache() = default;
BitmapFontCache::~BitmapFontCache() = default;

std::shared_ptr<const BitmapFont> BitmapFontCache::font(const std::string& fntFile) {
  FileUtils& files = FileUtils::instance();
  const std::string key = files.fullPathForFilename(fntFile);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (failed_.count(key)) return nullptr;
  bool ok = false;
  std::vector<std::uint8_t> bytes = files.getFileData(key, &ok);
  std::string why = "cannot read the file";
  std::shared_ptr<const BitmapFont> font;
  if (ok) {
    // The folder keeps its trailing slash: "fonts/a.fnt" gives "fonts/", a bare name an empty
    // folder.
    std::size_t slash = key.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : key.substr(0, slash + 1);
    font = BitmapFont::parse(std::string(bytes.begin(), bytes.end()), folder, &why);
  }
  if (!font) {
    failed_.insert(key);
    log("BitmapFontCache: cannot load font \"%s\": %s", fntFile.c_str(), why.c_str());
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

void BitmapFontCache::removeUnusedFonts() {
  // A count of 1 means the map holds the last reference; a label's share raises it and keeps the
  // entry.
  std::erase_if(fonts_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
