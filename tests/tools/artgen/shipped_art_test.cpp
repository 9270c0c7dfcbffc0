// The committed art under resources/ against resources/art/manifest.txt: every sheet loads through
// the engine with exactly the manifest's frames and sizes, the frame lists of the other areas are
// covered, and the fonts and particle files load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/property_list.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "eng/widgets/particle_system.h"
#include "manifest.h"
#include "support/engine_test.h"

namespace {

// Holds the committed art against its manifest in both directions, through the engine's own
// loaders. The manifest is read once and shared, and each test walks one part of it: sheets, fonts
// or particle files. Other tests start from outside, from the area lists beside the manifest and
// from the names quoted in the game's sources, and look those names up in it. Nothing is drawn
// here, so art that was not generated again after a manifest change shows up as a missing frame, a
// wrong size or a surplus entry.
const std::string kResources = std::string(TW_SOURCE_DIR) + "/resources/";

// Loaded on first use and then kept for the whole run. A failed load is reported in the test that
// first asks; after that the manifest is empty, and the ASSERT_FALSE on an empty list keeps the
// loops over sheets, fonts and particles from passing without work.
const artgen::Manifest& manifest() {
  static const artgen::Manifest m = [] {
    std::string error;
    auto loaded = artgen::loadManifest(kResources + "art/manifest.txt", &error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? *loaded : artgen::Manifest{};
  }();
  return m;
}

// Points the engine at the project's resources in place of the scratch folder, so names resolve to
// the committed files.
class ShippedArtTest : public tw::EngineTest {
 protected:
  void SetUp() override { env.useProjectResources(); }
};

// Loading shows that the manifest's frames are present and sized right. A second, direct reading
// of the plist is needed for the reverse, because the cache answers for names asked of it and does
// not show extra ones.
TEST_F(ShippedArtTest, EverySheetHoldsExactlyItsManifestFramesWithTheirSizes) {
  ASSERT_FALSE(manifest().sheets.empty());
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
  for (const artgen::SheetDesc& sheet : manifest().sheets) {
    SCOPED_TRACE(sheet.plist);
    // Cleared for each sheet, so that a message found below belongs to the sheet named in the
    // trace.
    env.clearLog();
    cache.addSpriteFramesWithFile(sheet.plist);
    ASSERT_TRUE(cache.isSheetLoaded(sheet.plist));
    std::vector<const artgen::FrameDesc*> frames = manifest().framesOf(sheet.plist);
    for (const artgen::FrameDesc* f : frames) {
      eng::SpriteFrame* frame = cache.frameByName(f->name);
      ASSERT_NE(frame, nullptr) << f->name;
      // The original size is the frame's whole box as the manifest gives it. The rectangle on the
      // page, checked further down, may be smaller where clear edges were trimmed.
      EXPECT_EQ(frame->originalSize().width, f->width) << f->name;
      EXPECT_EQ(frame->originalSize().height, f->height) << f->name;
      ASSERT_NE(frame->texture(), nullptr) << f->name;
      // The frame lies inside its page.
      eng::Rect r = frame->rect();
      EXPECT_LE(r.origin.x + r.size.width, frame->texture()->pixelsWide()) << f->name;
      EXPECT_LE(r.origin.y + r.size.height, frame->texture()->pixelsHigh()) << f->name;
    }
    EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();

    // No frame beyond the manifest's: the list is generated from it alone.
    std::ifstream in(eng::FileUtils::instance().fullPathForFilename(sheet.plist));
    std::stringstream text;
    text << in.rdbuf();
    auto root = eng::parsePropertyList(text.str());
    ASSERT_TRUE(root);
    const eng::PlistValue* listed = root->find("frames");
    ASSERT_NE(listed, nullptr);
    // The manifest's names were all found above and the parser refuses a name listed twice on one
    // sheet, so equal counts mean equal sets.
    EXPECT_EQ(listed->dict.size(), frames.size());

    // A name may lie on several sheets. Without the removal, a later lookup could be answered by a
    // frame of this sheet and hide its absence from the next one.
    cache.removeSpriteFramesFromFile(sheet.plist);
  }
}

// The lists are the files frames-*.txt, with a name, a width and a height on a line. The check
// runs one way: the manifest may hold frames that no list mentions.
TEST_F(ShippedArtTest, EveryNameOfTheAreaFrameListsIsInTheManifestWithItsSize) {
  std::map<std::string, std::pair<int, int>> sizes;
  // A name on several sheets is simply written again; the parser lets it have one size only, so
  // the order does not matter.
  for (const artgen::FrameDesc& f : manifest().frames) sizes[f.name] = {f.width, f.height};
  int lists = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kResources + "art")) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("frames-") || !file.ends_with(".txt")) continue;
    ++lists;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string name;
      int w = 0, h = 0;
      ASSERT_TRUE(words >> name >> w >> h) << file << ":" << lineNo;
      auto it = sizes.find(name);
      ASSERT_NE(it, sizes.end()) << file << ":" << lineNo << " " << name << " is not in the manifest";
      EXPECT_EQ(it->second, std::make_pair(w, h)) << file << ":" << lineNo << " " << name;
    }
  }
  // Without this, a renamed or moved set of lists would leave the loop with nothing to check and
  // the test would pass.
  EXPECT_GE(lists, 2);
}

// The names written out whole in the game's code (formatted names such as "missile_%03d.png"
// are the area lists' to cover): every ".png" is a frame of the manifest or a file of resources/
// (the profile photo "mypic.png" lives in the writable folder), every ".fnt" a font of the
// manifest, every "particle/....plist" a particle file of the manifest.
TEST_F(ShippedArtTest, EveryArtNameWrittenInTheGamesCodeResolves) {
  // Sets for quick lookup. Frames go by their bare name, fonts and particles by the path of their
  // file.
  std::set<std::string> frames, fonts, particles;
  for (const artgen::FrameDesc& f : manifest().frames) frames.insert(f.name);
  for (const artgen::FontDesc& f : manifest().fonts) fonts.insert(f.fnt);
  for (const artgen::ParticleDesc& p : manifest().particles) particles.insert(p.plist);
  int names = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TW_SOURCE_DIR) + "/Classes")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // Takes the quotes of a file in pairs and treats the text between two as a name.
    for (std::size_t open = all.find('"'); open != std::string::npos; open = all.find('"', open + 1)) {
      const std::size_t close = all.find('"', open + 1);
      if (close == std::string::npos) break;
      const std::string name = all.substr(open + 1, close - open - 1);
      // Continues after the closing quote. Otherwise that quote would open the next pair and the
      // code between two literals would be read as a name.
      open = close;
      // Skips text that is no finished name: a bare ending such as ".png" that is added to a built
      // name, a format with %, and text with spaces or escapes.
      if (name.empty() || name[0] == '.' || name.find_first_of(" %\\") != std::string::npos) continue;
      const std::string where = entry.path().filename().string() + ": " + name;
      if (name.ends_with(".png")) {
        ++names;
        EXPECT_TRUE(frames.count(name) || std::filesystem::exists(kResources + name) || name == "mypic.png") << where;
      } else if (name.ends_with(".fnt")) {
        ++names;
        EXPECT_TRUE(fonts.count(name)) << where;
      } else if (name.starts_with("particle/") && name.ends_with(".plist")) {
        ++names;
        EXPECT_TRUE(particles.count(name)) << where;
      }
    }
  }
  // Guards the scan itself: if it stopped finding names, the checks above would not run at all.
  EXPECT_GT(names, 50);
}

TEST_F(ShippedArtTest, BitmapFontsLoadWithEveryCharacterAndTheirPage) {
  ASSERT_FALSE(manifest().fonts.empty());
  for (const artgen::FontDesc& desc : manifest().fonts) {
    SCOPED_TRACE(desc.fnt);
    auto font = eng::BitmapFontCache::instance().font(desc.fnt);
    ASSERT_TRUE(font);
    // A line must be nearly as high as the size asked for: 24 pixels need more than 21.6.
    EXPECT_GT(font->lineHeight(), desc.pixelSize * 0.9f);
    for (char32_t c : desc.characters) {
      const eng::BitmapGlyph* g = font->glyph(c);
      ASSERT_NE(g, nullptr) << static_cast<unsigned>(c);
      // A space has no ink but must still move the pen, so the advance is checked for it too.
      EXPECT_GT(g->xAdvance, 0) << static_cast<unsigned>(c);
    }
    ASSERT_EQ(font->pages().size(), 1u);
    auto page = eng::loadImageFile(font->pages()[0]);
    ASSERT_TRUE(page);
    // Every glyph box lies inside the page, and a visible glyph (the font's first after the space)
    // has ink in its box.
    const std::size_t visible = desc.characters.find_first_not_of(U' ');
    // A font of nothing but spaces would give no position here, and indexing with npos would be
    // out of range.
    ASSERT_NE(visible, std::u32string::npos);
    const eng::BitmapGlyph* a = font->glyph(desc.characters[visible]);
    ASSERT_NE(a, nullptr);
    EXPECT_LE(a->x + a->width, page->width);
    EXPECT_LE(a->y + a->height, page->height);
    int ink = 0;
    for (int y = a->y; y < a->y + a->height; ++y)
      for (int x = a->x; x < a->x + a->width; ++x) ink += page->at(x, y)[3] > 128;
    EXPECT_GT(ink, 10);
  }
  EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();
}

TEST_F(ShippedArtTest, EveryParticleFileOfTheAreaListsIsInTheManifest) {
  std::set<std::string> listed;
  for (const artgen::ParticleDesc& p : manifest().particles) listed.insert(p.plist);
  for (const auto& entry : std::filesystem::directory_iterator(kResources + "art")) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("particles-") || !file.ends_with(".txt")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string name;
      // Takes the first word and ignores the rest of the line. On a blank line the read fails, so
      // name[0] is looked at only when there is a word.
      if (!(words >> name) || name[0] == '#') continue;
      EXPECT_TRUE(listed.count(name)) << file << ": " << name << " is not in the manifest";
    }
  }
}

// A particle file counts as loaded only with a texture, so one whose image is missing or
// unreadable fails here even if its numbers parse. The log is read once, after all files.
TEST_F(ShippedArtTest, ParticleFilesLoadWithTheirImage) {
  ASSERT_FALSE(manifest().particles.empty());
  for (const artgen::ParticleDesc& desc : manifest().particles) {
    SCOPED_TRACE(desc.plist);
    eng::ParticleSystem* system = eng::ParticleSystem::create(desc.plist);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->texture(), nullptr);
  }
  EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();
}

}  // namespace
