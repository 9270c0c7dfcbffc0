/*
 * Keeps a shared table of named sprite frames and fills it from property-list sheets. A load reads
 * every frame into a description first, then resolves the texture, and only then registers, so a
 * damaged sheet leaves the tables untouched. One table maps a name to its frame and the sheet that
 * registered it; the other maps a sheet's resolved path to its names and a flag saying whether it
 * counts as loaded. Removing single frames clears that flag, which lets the sheet be loaded again.
 * Changes to the table also raise a generation counter that outlives the cache object.
 */
#include "eng/sprite_frame_cache.h"

#include <optional>

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/property_list.h"
#include "eng/reset_hooks.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

namespace eng {

namespace {
// Kept outside the cache object so that destroying the cache cannot set it back and make an old
// generation look current.
std::uint64_t g_frameGeneration = 1;
}  // namespace

std::uint64_t SpriteFrameCache::generation() { return g_frameGeneration; }

namespace {

SpriteFrameCache* g_cache = nullptr;

// One frame of a sheet, read before anything is registered.
struct FrameDesc {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

bool readRect(const PlistValue* v, Rect* out) {
  float x, y, w, h;
  // Negative sizes are refused but zero passes; the output is written only on success.
  if (!v || !v->isString() || !parsePlistRect(v->text, &x, &y, &w, &h) || w < 0 || h < 0) return false;
  *out = Rect(x, y, w, h);
  return true;
}

// A point or size text; absent gives the fallback, malformed false.
bool readPair(const PlistValue* v, float* a, float* b) {
  if (!v) return true;
  return v->isString() && parsePlistPoint(v->text, a, b);
}

// Reads a frame of format 1 or 2 ("frame", "offset", "rotated", "sourceSize") or of format 3
// ("textureRect", "spriteOffset", "textureRotated", "spriteSourceSize").
bool readFrame(const PlistValue& dict, int format, FrameDesc* desc, std::string* why) {
  if (!dict.isDict()) {
    *why = "frame \"" + desc->name + "\" is no dictionary";
    return false;
  }
  const bool v3 = format == 3;
  if (!readRect(dict.find(v3 ? "textureRect" : "frame"), &desc->rect)) {
    *why = "frame \"" + desc->name + "\" has no valid rectangle";
    return false;
  }
  // Defaults for absent keys: readPair() leaves them alone, which describes an untrimmed frame
  // with no offset.
  float ox = 0, oy = 0;
  float sw = desc->rect.size.width, sh = desc->rect.size.height;
  if (!readPair(dict.find(v3 ? "spriteOffset" : "offset"), &ox, &oy) ||
      !readPair(dict.find(v3 ? "spriteSourceSize" : "sourceSize"), &sw, &sh) || sw < 0 || sh < 0) {
    *why = "frame \"" + desc->name + "\" has a malformed offset or size";
    return false;
  }
  desc->offset = Vec2(ox, oy);
  desc->originalSize = Size(sw, sh);
  if (const PlistValue* r = dict.find(v3 ? "textureRotated" : "rotated")) desc->rotated = r->asBool();
  return true;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // The slash is kept so a file name can be appended directly: "ui/a.plist" gives "ui/", and a
  // bare name gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/sheet" becomes "v1.2/sheet.png", not
  // "v1.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
  if (!g_cache) {
    g_cache = new SpriteFrameCache();
    registerResetHook(&SpriteFrameCache::destroy);
  }
  return *g_cache;
}

void SpriteFrameCache::destroy() {
  delete g_cache;
  g_cache = nullptr;
  // Frames held by the cache alone die with it, so pointers remembered under the old generation
  // must count as stale.
  ++g_frameGeneration;
}

SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() = default;

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  load(plist, TextureSource::Metadata, {}, nullptr);
}

// The image path is used as given, not taken relative to the sheet's folder.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  load(plist, TextureSource::File, textureFile, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
  load(plist, TextureSource::Given, {}, texture);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
  // Sheets are keyed by resolved path, so two spellings that resolve to the same file share one
  // entry.
  auto it = sheets_.find(FileUtils::instance().fullPathForFilename(plist));
  return it != sheets_.end() && it->second.complete;
}

void SpriteFrameCache::load(const std::string& plist, TextureSource source, const std::string& textureFile,
                            Texture* texture) {
  FileUtils& files = FileUtils::instance();
  const std::string key = files.fullPathForFilename(plist);
  // A complete sheet is left alone, even if this call names a different texture.
  if (isSheetLoaded(plist)) return;
  bool ok = false;
  std::vector<std::uint8_t> bytes = files.getFileData(key, &ok);
  if (!ok) {
    log("SpriteFrameCache: cannot read sheet \"%s\"", plist.c_str());
    return;
  }
  std::string why;
  std::optional<PlistValue> root = parsePropertyList(std::string(bytes.begin(), bytes.end()), &why);
  const PlistValue* framesDict = root ? root->find("frames") : nullptr;
  const PlistValue* metadata = root ? root->find("metadata") : nullptr;
  int format = 2;
  // From here on a null framesDict is the one sign of failure and why holds the reason, so a
  // single log call below covers all the cases.
  if (root && !framesDict) why = "no \"frames\" dictionary";
  if (framesDict && !framesDict->isDict()) {
    why = "\"frames\" is no dictionary";
    framesDict = nullptr;
  }
  if (framesDict) {
    if (const PlistValue* f = metadata ? metadata->find("format") : nullptr) {
      // The fallback of -1 lies outside 1 to 3, so the range check below rejects it.
      format = static_cast<int>(f->asNumber(-1));
    } else if (!framesDict->dict.empty() && framesDict->dict.front().second.find("textureRect")) {
      // Without a stated format the first frame's keys decide; an empty dictionary stays at format
      // 2.
      format = 3;
    }
    if (format < 1 || format > 3) {
      why = "unsupported format " + std::to_string(format);
      framesDict = nullptr;
    }
  }
  std::vector<FrameDesc> descs;
  if (framesDict) {
    descs.reserve(framesDict->dict.size());
    for (const auto& [name, value] : framesDict->dict) {
      FrameDesc desc;
      desc.name = name;
      if (!readFrame(value, format, &desc, &why)) {
        // One bad frame rejects the whole sheet, before any texture is loaded or any name
        // replaced.
        descs.clear();
        framesDict = nullptr;
        break;
      }
      descs.push_back(std::move(desc));
    }
  }
  if (!framesDict) {
    log("SpriteFrameCache: damaged sheet \"%s\": %s", plist.c_str(), why.c_str());
    return;
  }

  // The texture: a missing image still leaves frames with their sizes (the cache logs it).
  Ptr<Texture> tex;
  if (source == TextureSource::Given) {
    tex = texture;
  } else {
    std::string file = textureFile;
    if (source == TextureSource::Metadata) {
      // The image is sought in three steps: this key, then "textureFileName", both relative to the
      // sheet's folder, then the sheet's own path with its extension changed, as "ui/a.plist" to
      // "ui/a.png".
      const PlistValue* name = metadata ? metadata->find("realTextureFileName") : nullptr;
      if (!name || !name->isString() || name->text.empty())
        name = metadata ? metadata->find("textureFileName") : nullptr;
      file =
          name && name->isString() && !name->text.empty() ? folderOf(plist) + name->text : withExtension(plist, ".png");
    }
    tex = TextureCache::instance().addImage(file);
  }

  Sheet& sheet = sheets_[key];
  // An incomplete sheet being loaded again reuses its entry, so the old names must go or they
  // would be listed twice.
  sheet.names.clear();
  sheet.complete = true;
  for (const FrameDesc& desc : descs) {
    auto* frame = new SpriteFrame();
    frame->init(tex.get(), desc.rect, desc.rotated, desc.offset, desc.originalSize);
    put(desc.name, frame, key);
    frame->release();  // the cache holds it alone, so it counts as unused at once
    sheet.names.push_back(desc.name);
  }
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& sheet) {
  // The first name sticks; registering the same frame under another name adds an entry without
  // renaming it.
  if (frame->name().empty()) frame->setName(name);
  ++g_frameGeneration;
  Entry& entry = frames_[name];
  entry.frame = frame;
  entry.sheet = sheet;
  // Once the name exists again, a later loss of it deserves a fresh log line.
  reportedMissing_.erase(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) return;
  put(name, frame, {});
}

SpriteFrame* SpriteFrameCache::frameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it != frames_.end()) return it->second.frame.get();
  // insert() reports true only for a new name, so a lookup repeated every frame logs once.
  if (reportedMissing_.insert(name).second) log("SpriteFrameCache: no sprite frame named \"%s\"", name.c_str());
  return nullptr;
}

// The quiet lookup: a miss is neither logged nor remembered in reportedMissing_.
SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it != frames_.end() ? it->second.frame.get() : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) return;
  // Without this, isSheetLoaded() would stay true and loading the sheet again would not bring the
  // frame back.
  if (auto sheet = sheets_.find(it->second.sheet); sheet != sheets_.end()) sheet->second.complete = false;
  frames_.erase(it);
  ++g_frameGeneration;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = sheets_.find(FileUtils::instance().fullPathForFilename(plist));
  if (sheet == sheets_.end()) return;
  ++g_frameGeneration;
  // Only the frames this sheet registered: a later sheet may have replaced one of the same name.
  for (const std::string& name : sheet->second.names) {
    auto it = frames_.find(name);
    if (it != frames_.end() && it->second.sheet == sheet->first) frames_.erase(it);
  }
  // Erased last, because the loop above reads the names and key stored in this entry.
  sheets_.erase(sheet);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  ++g_frameGeneration;
  for (auto it = frames_.begin(); it != frames_.end();) {
    // Held by the cache alone: shown by no sprite, kept by no animation.
    if (it->second.frame->referenceCount() == 1) {
      // The sheet is looked up before the erase, which destroys the entry holding its key.
      if (auto sheet = sheets_.find(it->second.sheet); sheet != sheets_.end()) sheet->second.complete = false;
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sprites keep the frames they show through their own references. reportedMissing_ is not cleared,
// so names already logged stay quiet until they are registered.
void SpriteFrameCache::removeAll() {
  ++g_frameGeneration;
  frames_.clear();
  sheets_.clear();
}

}  // namespace eng
