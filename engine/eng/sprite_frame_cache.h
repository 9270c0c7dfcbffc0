// Named sprite frames, loaded from ".plist" sheets (Apple XML property lists, formats 1 to 3).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/ptr.h"
#include "eng/sprite_frame.h"

namespace eng {

class Texture;

class SpriteFrameCache {
 public:
  // The one cache (made on first use; the test kit's reset destroys it).
  static SpriteFrameCache& instance();
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // Adds the frames of a sheet. Its texture is the metadata's texture file, next to the sheet (or
  // the sheet's name with ".png"). A missing texture still registers the frames with their sizes;
  // a damaged sheet registers nothing. Both cases log one line. A loaded sheet is not read again.
  void addSpriteFramesWithFile(const std::string& plist);
  // Same with the texture from this image file (a resource name).
  void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  // Same with this texture (null: frames without pixels).
  void addSpriteFramesWithFile(const std::string& plist, Texture* texture);
  // True when every frame of the sheet is registered.
  bool isSheetLoaded(const std::string& plist) const;
  // Registers frame under name (replacing a frame of that name).
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Frame of that name, or null with one log line (each missing name is logged once).
  SpriteFrame* frameByName(const std::string& name);
  // Frame of that name, or null without a word (for callers that have another way).
  SpriteFrame* findFrame(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  // Drops the frames this sheet registered (nothing for a sheet never loaded).
  void removeSpriteFramesFromFile(const std::string& plist);
  // Drops every frame that only the cache holds.
  void removeUnusedSpriteFrames();
  void removeAll();
  std::size_t frameCount() const { return frames_.size(); }
  // Changes whenever a frame is added, replaced or dropped (in any cache made in this process), so
  // that a frame looked up by name can be kept until then.
  static std::uint64_t generation();

 private:
  struct Entry {
    Ptr<SpriteFrame> frame;
    std::string sheet;  // key of the sheet that registered it, empty for addSpriteFrame
  };
  struct Sheet {
    std::vector<std::string> names;
    bool complete = true;  // false once one of its frames was dropped
  };
  // How the sheet's texture is found.
  enum class TextureSource { Metadata, File, Given };

  SpriteFrameCache();
  ~SpriteFrameCache();
  static void destroy();
  void load(const std::string& plist, TextureSource source, const std::string& textureFile, Texture* texture);
  void put(const std::string& name, SpriteFrame* frame, const std::string& sheet);

  std::unordered_map<std::string, Entry> frames_;
  std::unordered_map<std::string, Sheet> sheets_;
  std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
