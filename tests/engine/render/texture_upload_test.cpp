/*
 * Follows image files into GL textures: loaded at once, loaded through the loader thread, freed,
 * and built again after the context is replaced. A GL name of 0 stands for a texture that has a
 * size but no pixels. Files are written first and then loaded through the shared texture cache.
 * Asynchronous results arrive in two steps, decoding first and the callbacks with the next frame.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/image/png_codec.h"
#include "eng/render_texture.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "eng/texture_cache.h"
#include "engine/render/gl_test.h"

namespace {

class TextureUploadTest : public tw::GlTest {
 protected:
  std::string png(int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // Four bytes a pixel, all 200. The width is widened before multiplying so that the product is
    // not computed in int.
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    return *eng::encodePng(img);
  }
  void TearDown() override {
    GlTest::TearDown();
    second.reset();  // after the renderer, whose last names it holds
  }
  // A second context, made current in place of the first as after a lost one.
  std::unique_ptr<eng::HeadlessView> second;
};

TEST_F(TextureUploadTest, SynchronousLoadsGetPixelsAndDamagedBodiesNone) {
  env.writeResource("ok.png", png(4, 2));
  std::string damaged = png(16, 16);
  // A PNG ends with a 12-byte end chunk, so cutting 20 bytes also takes the last 8 of the chunk
  // before it.
  damaged.resize(damaged.size() - 20);  // the header reads, the pixel data does not
  env.writeResource("cut.png", damaged);
  eng::TextureCache& cache = eng::TextureCache::instance();
  eng::Texture* ok = cache.addImage("ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_NE(ok->glName(), 0u);
  eng::Texture* cut = cache.addImage("cut.png");
  ASSERT_NE(cut, nullptr) << "the header gives the size layout needs";
  // A damaged body gives a texture without a name, not a null pointer, so callers have to tell the
  // two apart.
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
    // The callback holds a reference to calls, so the vector must live until the callbacks have
    // run; the frame stepped below sees to that.
    cache.addImageAsync(name, [&calls, name](eng::Texture* t) {
      calls.push_back(std::string(name) + (t && t->glName() ? " pixels" : " none"));
    });
  }
  // Waits for the decoding only. The callbacks are still due afterwards, which the empty list
  // below confirms.
  cache.waitForAsyncLoads();
  // The decoder ran before any frame: on the loader thread.
  EXPECT_EQ(env.logCount("image: \"" + env.resourceRoot() + "cut.png\" is a damaged PNG"), 1);
  EXPECT_TRUE(calls.empty());
  env.stepFrames(1);
  // The results come in the order of the requests, and the damaged file reports back as well.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.png pixels", "cut.png none"}));
  EXPECT_EQ(env.logCount("is a damaged PNG"), 1) << "not decoded a second time on the main thread";
}

TEST_F(TextureUploadTest, RemovingUnusedTexturesFreesTheirPixels) {
  env.writeResource("a.png", png(2, 2));
  eng::TextureCache& cache = eng::TextureCache::instance();
  // Only the number is kept. Nothing in the test holds on to the texture, so the cache may drop it
  // as unused.
  unsigned name = cache.addImage("a.png")->glName();
  ASSERT_NE(name, 0u);
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.textureCount(), 0u);
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureUploadTest, AfterALostContextTexturesReloadTheirFilesAndTheSceneDrawsAgain) {
  writePng("red.png", 1, 1, {eng::Color4B{255, 0, 0, 255}});
  eng::Sprite* red = eng::Sprite::create("red.png");
  red->setScale(200);
  red->setPosition(160, 480);
  eng::TextLabel* text = eng::TextLabel::create("HH", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 120);
  text->setPosition(400, 700);
  eng::RenderTexture* picture = eng::RenderTexture::create(40, 40);
  picture->setPosition(500, 100);
  run({red, text, picture});
  // A picture drawn at run time: red in the first context.
  picture->beginWithClear(1, 0, 0, 1);
  picture->end();
  // Counts bright points on a grid of 38 rows by 50 columns over the text. A count does not depend
  // on the exact outline of the glyphs.
  auto lit = [&](const eng::Image& f) {
    int n = 0;
    for (int y = 700; y < 850; y += 4)
      for (int x = 400; x < 600; x += 4) n += pixelAt(f, {float(x), float(y)}).r > 128;
    return n;
  };
  eng::Image before = frame();
  // These checks on the first context are needed: without them, a scene that never drew properly
  // would make the later comparisons meaningless.
  ASSERT_TRUE(tw::near(pixelAt(before, {160, 480}), {255, 0, 0, 255}));
  ASSERT_GT(lit(before), 20);
  ASSERT_TRUE(tw::near(pixelAt(before, {520, 120}), {255, 0, 0, 255}));

  // A new context comes, with none of the old one's names.
  second = eng::HeadlessView::create(kWidth, kHeight);
  ASSERT_NE(second, nullptr);
  // Has to follow the creation of the new context, because textures are rebuilt in whichever
  // context is current.
  renderer->contextRestored();
  auto next = [&] {
    env.stepFrames(1);
    // Pixels are read from the second view, since that is where frames are drawn from now on.
    return second->readPixels();
  };
  eng::Image after = next();
  EXPECT_TRUE(renderer->frameDrawn());
  EXPECT_TRUE(tw::near(pixelAt(after, {160, 480}), {255, 0, 0, 255})) << "the sprite's file was read again";
  EXPECT_GT(lit(after), 20) << "the glyphs were drawn again";
  EXPECT_TRUE(tw::near(pixelAt(after, {520, 120}), {0, 0, 0, 255})) << "the picture starts out transparent";
  // A picture drawn at run time has no file to reload, so it stays empty until someone draws it
  // again.
  picture->beginWithClear(0, 1, 0, 1);
  picture->end();
  EXPECT_TRUE(tw::near(pixelAt(next(), {520, 120}), {0, 255, 0, 255})) << "and takes new drawing";
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

}  // namespace
