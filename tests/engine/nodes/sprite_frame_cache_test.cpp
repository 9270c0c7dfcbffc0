/*
 * Checks how the sprite frame cache reads sheets, finds their textures, and lets frames and
 * textures go again. Each test that loads a sheet first writes it as a resource, then loads it by
 * path and looks frames up by name. Lifetime runs in a chain: a sprite holds its frame, and a
 * frame holds its texture. Removal therefore has to let go of sprites first, then frames, then
 * textures. The log is part of the contract, so tests count its lines as well as the results.
 */
#include "eng/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "eng/ptr.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "image_bytes.h"
#include "sheet_fixtures.h"
#include "support/engine_test.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrameCache;
using eng::Vec2;
using tw::nodes::pngBytes;
using tw::nodes::sheetFormat2;
using tw::nodes::sheetFormat3;
using tw::nodes::sheetOneFrame;

// The cache is one shared instance, and tests here compare frameCount with absolute numbers, so
// each test has to start with an empty cache.
class SpriteFrameCacheTest : public tw::EngineTest {
 protected:
  SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
};

// The sheet names its texture as plain ui.png, which is resolved against the sheet's own folder
// and becomes the key Game/ui.png.
TEST_F(SpriteFrameCacheTest, ReadsFormatTwoFramesWithTheTextureNextToTheSheet) {
  env.writeResource("Game/ui.plist", sheetFormat2("ui.png"));
  env.writeResource("Game/ui.png", pngBytes(64, 64));
  cache().addSpriteFramesWithFile("Game/ui.plist");
  EXPECT_TRUE(cache().isSheetLoaded("Game/ui.plist"));

  eng::SpriteFrame* coin = cache().frameByName("coin.png");
  ASSERT_NE(coin, nullptr);
  // The rect is the trimmed 20 x 18 area in the texture, while originalSize keeps the untrimmed 24
  // x 24 that sprites use as their content size.
  EXPECT_EQ(coin->rect(), Rect(2, 4, 20, 18));
  EXPECT_EQ(coin->offset(), Vec2(1, -1));
  EXPECT_FALSE(coin->isRotated());
  EXPECT_EQ(coin->originalSize(), Size(24, 24));
  ASSERT_NE(coin->texture(), nullptr);
  EXPECT_EQ(coin->texture(), eng::TextureCache::instance().textureForKey("Game/ui.png"));

  eng::SpriteFrame* star = cache().frameByName("star.png");
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->isRotated());
  EXPECT_EQ(star->originalSize(), Size(30, 10));
  EXPECT_TRUE(env.logLines().empty());
}

// Format 3 stores the same facts under other keys, such as textureRect and spriteOffset, and must
// fill the same frame fields.
TEST_F(SpriteFrameCacheTest, ReadsFormatThreeFrames) {
  env.writeResource("gems.plist", sheetFormat3("gems.png"));
  env.writeResource("gems.png", pngBytes(32, 32));
  cache().addSpriteFramesWithFile("gems.plist");
  eng::SpriteFrame* gem = cache().frameByName("gem.png");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->rect(), Rect(1, 2, 10, 12));
  EXPECT_EQ(gem->offset(), Vec2(0.5f, -1));
  EXPECT_TRUE(gem->isRotated());
  EXPECT_EQ(gem->originalSize(), Size(16, 16));
  EXPECT_NE(gem->texture(), nullptr);
}

TEST_F(SpriteFrameCacheTest, TakesAnExplicitTextureFileOrTexture) {
  env.writeResource("story/story_0.plist", sheetFormat2(""));
  env.writeResource("story/story_0.jpg", tw::nodes::jpegBytes(64, 64));
  cache().addSpriteFramesWithFile("story/story_0.plist", "story/story_0.jpg");
  ASSERT_NE(cache().frameByName("coin.png"), nullptr);
  // The JPEG format shows that the texture passed in the call is the one the frames use.
  EXPECT_EQ(cache().frameByName("coin.png")->texture()->format(), eng::ImageFormat::Jpeg);

  env.writeResource("gems.plist", sheetFormat3("elsewhere.png"));
  env.writeResource("loaded.png", pngBytes(16, 16));
  eng::Texture* loaded = eng::TextureCache::instance().addImage("loaded.png");
  // The texture object wins over the name inside the sheet. No elsewhere.png is written, so an
  // attempt to load it would show up in the log checked below.
  cache().addSpriteFramesWithFile("gems.plist", loaded);
  EXPECT_EQ(cache().frameByName("gem.png")->texture(), loaded);
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(SpriteFrameCacheTest, ASheetWithoutItsTextureStillGivesSizedFrames) {
  env.writeResource("Map/map_ui_01.pv.plist", sheetFormat2("map_ui_01.pvr.ccz"));
  cache().addSpriteFramesWithFile("Map/map_ui_01.pv.plist");
  // The missing texture costs one log line but does not reject the sheet, so layout still gets
  // correct sizes.
  EXPECT_EQ(env.logCount("map_ui_01.pvr.ccz"), 1);
  eng::SpriteFrame* coin = cache().frameByName("coin.png");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->texture(), nullptr);
  EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("coin.png")->contentSize(), Size(24, 24));
}

// Loading is all or nothing. In bad_rect.plist the entry ok.png is valid and comes before the bad
// one, yet frameCount must stay 0.
TEST_F(SpriteFrameCacheTest, ADamagedSheetRegistersNothingAndLogsOneLine) {
  const std::pair<const char*, std::string> damaged[] = {
      {"not_xml.plist", "frames = { coin }"},
      {"truncated.plist", sheetFormat2("x.png").substr(0, 300)},
      {"no_frames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"frames_array.plist", "<plist><dict><key>frames</key><array/></dict></plist>"},
      {"bad_rect.plist",
       "<plist><dict><key>frames</key><dict><key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</"
       "string>"
       "</dict><key>bad.png</key><dict><key>frame</key><string>{{0,0},{four,4}}</string></dict></dict></"
       "dict></plist>"},
      {"frame_not_dict.plist",
       "<plist><dict><key>frames</key><dict><key>a.png</key><string>{{0,0},{4,4}}</string></dict></dict></"
       "plist>"},
      {"odd_format.plist",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>9</integer>"
       "</dict></dict></plist>"},
  };
  for (const auto& [name, text] : damaged) {
    SCOPED_TRACE(name);
    env.writeResource(name, text);
    // Cleared on each pass so that the counts below belong to this sheet alone. The single line
    // must also name the sheet.
    env.clearLog();
    cache().addSpriteFramesWithFile(name);
    EXPECT_EQ(env.logLines().size(), 1u);
    EXPECT_EQ(env.logCount(name), 1);
    EXPECT_FALSE(cache().isSheetLoaded(name));
    EXPECT_EQ(cache().frameCount(), 0u);
  }
  env.clearLog();
  cache().addSpriteFramesWithFile("never_written.plist");
  EXPECT_EQ(env.logCount("never_written.plist"), 1);
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsLoggedOncePerName) {
  EXPECT_EQ(cache().frameByName("ghost.png"), nullptr);
  EXPECT_EQ(cache().frameByName("ghost.png"), nullptr);
  EXPECT_EQ(cache().frameByName("phantom.png"), nullptr);
  // Two lookups of ghost.png give one line, and phantom.png still gets its own, so the memory of
  // reported names is kept per name. The quotes are part of the searched text.
  EXPECT_EQ(env.logCount("\"ghost.png\""), 1);
  EXPECT_EQ(env.logCount("\"phantom.png\""), 1);
}

TEST_F(SpriteFrameCacheTest, RemovalBySheetDropsOnlyThatSheetsFrames) {
  env.writeResource("a.plist", sheetOneFrame("shared.png", 10, 10));
  env.writeResource("b.plist", sheetOneFrame("shared.png", 20, 20));
  env.writeResource("ui.plist", sheetFormat2(""));
  cache().addSpriteFramesWithFile("ui.plist");
  cache().addSpriteFramesWithFile("a.plist");
  cache().addSpriteFramesWithFile("b.plist");  // replaces a's frame of the same name
  EXPECT_EQ(cache().frameByName("shared.png")->originalSize(), Size(20, 20));

  // The frame shared.png now belongs to b.plist, which was loaded last, so removing a.plist must
  // leave it alone.
  cache().removeSpriteFramesFromFile("a.plist");
  ASSERT_NE(cache().frameByName("shared.png"), nullptr);
  cache().removeSpriteFramesFromFile("ui.plist");
  EXPECT_FALSE(cache().isSheetLoaded("ui.plist"));
  env.clearLog();
  EXPECT_EQ(cache().frameByName("coin.png"), nullptr);
  EXPECT_EQ(cache().frameByName("star.png"), nullptr);

  // A sheet never loaded (or never written) is no error.
  cache().removeSpriteFramesFromFile("loading.plist");
  cache().removeSpriteFramesFromFile("b.plist");
  // The second removal of the same sheet has nothing left to drop and must do no harm.
  cache().removeSpriteFramesFromFile("b.plist");
  EXPECT_EQ(cache().frameCount(), 0u);
  EXPECT_EQ(env.logCount("loading.plist"), 0);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetFreesItsTextureUnlessSomethingShowsIt) {
  env.writeResource("ui.plist", sheetFormat2("ui.png"));
  env.writeResource("ui.png", pngBytes(64, 64));
  // This sheet carries no texture name, so the cache falls back to the sheet's own path with a
  // .png ending, here hud.png.
  env.writeResource("hud.plist", sheetOneFrame("bar.png", 8, 8));
  env.writeResource("hud.png", pngBytes(16, 16));
  eng::TextureCache& textures = eng::TextureCache::instance();

  // Nothing shows the sheet: its texture leaves the texture cache with it.
  cache().addSpriteFramesWithFile("ui.plist");
  cache().removeSpriteFramesFromFile("ui.plist");
  // The texture is gone without a call to removeUnusedTextures, so removing the sheet releases it
  // directly.
  EXPECT_EQ(textures.textureForKey("ui.png"), nullptr);

  // A sprite shows a frame of the other sheet: its texture stays until the sprite has gone.
  cache().addSpriteFramesWithFile("hud.plist");
  // The Ptr keeps the sprite alive across the frame step below; without an owner the release pool
  // would let it go.
  eng::Ptr<eng::Sprite> shown = eng::Sprite::createWithSpriteFrameName("bar.png");
  cache().removeSpriteFramesFromFile("hud.plist");
  eng::Texture* kept = textures.textureForKey("hud.png");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(shown->spriteFrame()->texture(), kept);
  shown = nullptr;
  // Clearing the Ptr is not enough, since the release pool still has its hold until a frame has
  // passed. Only then does the texture count as unused.
  env.stepFrames(1);
  textures.removeUnusedTextures();
  EXPECT_EQ(textures.textureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsShownOnesAndLetsTheSheetLoadAgain) {
  env.writeResource("ui.plist", sheetFormat2("ui.png"));
  env.writeResource("ui.png", pngBytes(64, 64));
  cache().addSpriteFramesWithFile("ui.plist");
  eng::Ptr<eng::Sprite> shown = eng::Sprite::createWithSpriteFrameName("coin.png");

  // The sprite shows coin.png, so that frame stays and star.png goes, leaving 1. The sheet must
  // stop counting as loaded because it is now incomplete; otherwise loading it again could not
  // bring star.png back.
  cache().removeUnusedSpriteFrames();
  EXPECT_EQ(cache().frameCount(), 1u);
  EXPECT_FALSE(cache().isSheetLoaded("ui.plist"));
  // It has to be the very same object the sprite holds, not a fresh copy.
  EXPECT_EQ(cache().frameByName("coin.png"), shown->spriteFrame());

  // The texture is held by the frame still shown, the sheet's other frame is gone.
  eng::TextureCache::instance().removeUnusedTextures();
  EXPECT_NE(eng::TextureCache::instance().textureForKey("ui.png"), nullptr);

  cache().addSpriteFramesWithFile("ui.plist");
  EXPECT_TRUE(cache().isSheetLoaded("ui.plist"));
  EXPECT_NE(cache().frameByName("star.png"), nullptr);

  shown = nullptr;
  env.stepFrames(1);  // the release pool lets the sprite go
  // Frames go before textures, because a cached frame holds its texture and would keep it in use.
  cache().removeUnusedSpriteFrames();
  eng::TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(cache().frameCount(), 0u);
  EXPECT_EQ(eng::TextureCache::instance().textureCount(), 0u);
}

}  // namespace
