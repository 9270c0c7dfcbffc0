/*
 * Loads small generated images through the texture cache, directly and asynchronously, and checks
 * what is shared, dropped, logged and called back. An image's resource name is also its key, so
 * repeated requests give the same texture as long as the cache holds it. Failed loads give null,
 * write one log line and leave no entry. Asynchronous results wait for a later frame, so those
 * tests first wait for the loader and then step the frames.
 */
#include "eng/texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"
#include "eng/texture.h"
#include "image_bytes.h"
#include "support/engine_test.h"

namespace {

using eng::ImageFormat;
using eng::TextureCache;
using tw::nodes::jpegBytes;
using tw::nodes::pngBytes;
using tw::nodes::pvrCczBytes;

class TextureCacheTest : public tw::EngineTest {};

// The name serves as resource path, as cache key and as the label of a failing case.
struct ImageCase {
  const char* name;
  std::string bytes;
  ImageFormat format;
  int width, height;
};

TEST_F(TextureCacheTest, ReadsThePixelSizeOfEachImageKindFromItsHeader) {
  // Width and height differ in each image, so a reader that swaps them fails.
  const ImageCase cases[] = {
      {"a.png", pngBytes(7, 3), ImageFormat::Png, 7, 3},
      {"b.jpg", jpegBytes(20, 9), ImageFormat::Jpeg, 20, 9},
      {"Map/c.pvr.ccz", pvrCczBytes(64, 32, 3), ImageFormat::PvrCcz, 64, 32},
      {"Map/d.pvr.ccz", pvrCczBytes(16, 128, 2), ImageFormat::PvrCcz, 16, 128},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    env.writeResource(c.name, c.bytes);
    eng::Texture* t = TextureCache::instance().addImage(c.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format(), c.format);
    EXPECT_EQ(t->pixelsWide(), c.width);
    EXPECT_EQ(t->pixelsHigh(), c.height);
    EXPECT_EQ(t->glName(), 0u);  // headless: no pixels uploaded
    // A second request and a lookup by key both have to give the very same object, not an equal
    // copy.
    EXPECT_EQ(TextureCache::instance().addImage(c.name), t);
    EXPECT_EQ(TextureCache::instance().textureForKey(c.name), t);
  }
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(TextureCacheTest, AMissingOrDamagedImageGivesNullAndOneLogLine) {
  std::string png = pngBytes(8, 8);
  std::string pvr = pvrCczBytes(8, 8);
  // Cut at 20 bytes, a PNG ends right after the width in its header, before the height. The last
  // entry keeps the first 16 bytes of a good file and replaces everything after them.
  const std::pair<const char*, std::string> damaged[] = {
      {"truncated.png", png.substr(0, 20)},
      {"garbage.png", "this is not an image"},
      {"empty.png", ""},
      {"truncated.jpg", jpegBytes(8, 8).substr(0, 40)},
      {"cut.pvr.ccz", pvr.substr(0, 18)},
      {"notpvr.pvr.ccz", pvr.substr(0, 16) + std::string(40, 'x')},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    env.writeResource(name, bytes);
    // Cleared for each case, so the two counts below mean one line that names this file and no
    // other line.
    env.clearLog();
    EXPECT_EQ(TextureCache::instance().addImage(name), nullptr);
    EXPECT_EQ(env.logCount(name), 1);
    EXPECT_EQ(env.logLines().size(), 1u);
  }
  env.clearLog();
  EXPECT_EQ(TextureCache::instance().addImage("nowhere.png"), nullptr);
  EXPECT_EQ(env.logCount("nowhere.png"), 1);
  // A failed load must not leave an entry behind, or a later lookup would find a useless texture.
  EXPECT_EQ(TextureCache::instance().textureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheOnesAHolderStillUses) {
  env.writeResource("used.png", pngBytes(4, 4));
  env.writeResource("unused.png", pngBytes(4, 4));
  // The pointer keeps the sprite alive and the sprite keeps its texture; the other image has no
  // holder besides the cache.
  eng::Ptr<eng::Sprite> sprite = eng::Sprite::create("used.png");
  TextureCache::instance().addImage("unused.png");
  TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(TextureCache::instance().textureForKey("unused.png"), nullptr);
  EXPECT_EQ(TextureCache::instance().textureForKey("used.png"), sprite->texture());

  // Dropped from the cache, the texture lives on with its holder; a new request loads afresh.
  TextureCache::instance().removeAllTextures();
  EXPECT_EQ(TextureCache::instance().textureCount(), 0u);
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->pixelsWide(), 4);
  eng::Texture* again = TextureCache::instance().addImage("used.png");
  // The sprite still holds the old texture, so both exist at once and different addresses do prove
  // a fresh load.
  EXPECT_NE(again, sprite->texture());
  TextureCache::instance().removeTexture(again);
  EXPECT_EQ(TextureCache::instance().textureCount(), 0u);
}

}  // namespace

namespace {

class TextureCacheAsyncTest : public tw::EngineTest {};

TEST_F(TextureCacheAsyncTest, AsyncLoadsCallBackOnceEachInOrderOfRequestInALaterFrame) {
  env.writeResource("Map/map_01.png", pngBytes(32, 16));
  env.writeResource("Map/map_ui_01.pvr.ccz", pvrCczBytes(64, 64));
  env.writeResource("Map/broken.png", "broken");
  TextureCache& cache = TextureCache::instance();
  // Loaded beforehand, so that one of the requests below finds its texture ready. It still has to
  // wait for its turn behind the earlier requests.
  eng::Texture* early = cache.addImage("Map/map_01.png");

  std::vector<std::pair<std::string, eng::Texture*>> done;
  // The name is copied into the callback, which runs long after the argument is gone; the results
  // are held by reference and have to outlive the frames stepped below.
  auto record = [&done](std::string name) { return [&done, name](eng::Texture* t) { done.emplace_back(name, t); }; };
  cache.addImageAsync("Map/map_ui_01.pvr.ccz", record("pvr"));
  cache.addImageAsync("Map/missing.png", record("missing"));
  cache.addImageAsync("Map/map_01.png", record("cached"));
  cache.addImageAsync("Map/broken.png", record("broken"));
  cache.addImageAsync("Map/map_ui_01.pvr.ccz", record("pvr again"));
  // Blocks until the loader has finished but runs no callback, so a single frame afterwards is
  // enough to deliver all five.
  cache.waitForAsyncLoads();
  EXPECT_TRUE(done.empty());  // never inside the request, nor on the loader thread

  env.stepFrames(1);
  // The entries are read by index below, so a wrong count has to stop the test.
  ASSERT_EQ(done.size(), 5u);
  const char* order[] = {"pvr", "missing", "cached", "broken", "pvr again"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(done[i].first, order[i]);
  ASSERT_NE(done[0].second, nullptr);
  EXPECT_EQ(done[0].second->pixelsWide(), 64);
  EXPECT_EQ(done[0].second, cache.textureForKey("Map/map_ui_01.pvr.ccz"));
  // Two requests for one path share one texture, yet each gets its own callback.
  EXPECT_EQ(done[4].second, done[0].second);
  EXPECT_EQ(done[1].second, nullptr);
  EXPECT_EQ(done[2].second, early);
  EXPECT_EQ(done[3].second, nullptr);
  EXPECT_EQ(env.logCount("missing.png"), 1);
  EXPECT_EQ(env.logCount("broken.png"), 1);

  // Further frames must not deliver any result a second time.
  env.stepFrames(3);
  EXPECT_EQ(done.size(), 5u);
}

TEST_F(TextureCacheAsyncTest, RequestsOfADestroyedCacheNeverCallBack) {
  env.writeResource("a.png", pngBytes(4, 4));
  int calls = 0;
  TextureCache::instance().addImageAsync("a.png", [&calls](eng::Texture*) { ++calls; });
  // The load is complete but its callback has not run yet: the cache is destroyed exactly between
  // the two.
  TextureCache::instance().waitForAsyncLoads();
  eng::resetAllSingletons();  // the test kit's teardown between tests
  // The reset takes the file utilities with it, so the resource root has to be set again before
  // frames run.
  eng::FileUtils::instance().setResourceRoot(env.resourceRoot());
  env.stepFrames(2);
  EXPECT_EQ(calls, 0);
}

}  // namespace
