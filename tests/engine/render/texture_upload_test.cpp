#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/image/png_codec.h"
#include "eng/texture_cache.h"
#include "engine/render/gl_test.h"

namespace {

class TextureUploadTest : public tw::GlTest {
 protected:
  std::string png(int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    return *eng::encodePng(img);
  }
};

TEST_F(TextureUploadTest, SynchronousLoadsGetPixelsAndDamagedBodiesNone) {
  env.writeResource("ok.png", png(4, 2));
  std::string damaged = png(16, 16);
  damaged.resize(damaged.size() - 20);  // the header reads, the pixel data does not
  env.writeResource("cut.png", damaged);
  eng::TextureCache& cache = eng::TextureCache::instance();
  eng::Texture* ok = cache.addImage("ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_NE(ok->glName(), 0u);
  eng::Texture* cut = cache.addImage("cut.png");
  ASSERT_NE(cut, nullptr) << "the header gives the size layout needs";
  EXPECT_EQ(cut->glName(), 0u);
  EXPECT_EQ(env.logCount("is a damaged PNG"), 1);
}

TEST_F(TextureUploadTest, AsynchronousLoadsDecodeOnTheLoaderThreadAndUploadOnTheMainThread) {
  env.writeResource("a.png", png(8, 8));
  std::string damaged = png(16, 16);
  damaged.resize(damaged.size() - 20);
  env.writeResource("cut.png", damaged);
  std::vector<std::string> calls;
  eng::TextureCache& cache = eng::TextureCache::instance();
  for (const char* name : {"a.png", "cut.png"}) {
    cache.addImageAsync(name, [&calls, name](eng::Texture* t) {
      calls.push_back(std::string(name) + (t && t->glName() ? " pixels" : " none"));
    });
  }
  cache.waitForAsyncLoads();
  // The decoder ran before any frame: on the loader thread.
  EXPECT_EQ(env.logCount("image: \"" + env.resourceRoot() + "cut.png\" is a damaged PNG"), 1);
  EXPECT_TRUE(calls.empty());
  env.stepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.png pixels", "cut.png none"}));
  EXPECT_EQ(env.logCount("is a damaged PNG"), 1) << "not decoded a second time on the main thread";
}

TEST_F(TextureUploadTest, RemovingUnusedTexturesFreesTheirPixels) {
  env.writeResource("a.png", png(2, 2));
  eng::TextureCache& cache = eng::TextureCache::instance();
  unsigned name = cache.addImage("a.png")->glName();
  ASSERT_NE(name, 0u);
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.textureCount(), 0u);
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
