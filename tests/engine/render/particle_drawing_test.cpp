/*
 * Draws particle systems from definitions written by the test and checks their texture, colour,
 * place and number of draw calls. The helpers build the plist text and a small white image, which
 * the fixture stores as resources before each test. A test then creates a system, runs it in a
 * scene, steps time so that particles exist, and reads back the pixels. The image comes in turn
 * from a file, from data inside the definition, and from a frame of a loaded sprite sheet.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "eng/image/png_codec.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_system.h"
#include "engine/render/gl_test.h"

namespace {

// A definition of a gravity-mode fountain: 20 particles living 1 s (so 20 a second), straight up
// at 100 points/s, 40 points wide, white to transparent; plus any extra keys.
std::string definition(const std::string& extra, float duration = -1) {
  auto real = [](const char* k, float v) {
    return std::string("<key>") + k + "</key><real>" + std::to_string(v) + "</real>\n";
  };
  // The extra keys go inside the same dict as the numbers, so a caller can name a texture or embed
  // one without repeating the rest.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + real("maxParticles", 20) +
         real("duration", duration) + real("emitterType", 0) + real("angle", 90) + real("speed", 100) +
         real("particleLifespan", 1) + real("startParticleSize", 40) + real("finishParticleSize", 40) +
         real("startColorRed", 1) + real("startColorGreen", 1) + real("startColorBlue", 1) +
         real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorGreen", 1) +
         real("finishColorBlue", 1) + real("finishColorAlpha", 0) + real("blendFuncSource", 770) +
         real("blendFuncDestination", 771) + real("sourcePositionx", 320) + real("sourcePositiony", 100) + extra +
         "</dict></plist>\n";
}

// 4 x 4 pixels of 4 bytes make the 64 bytes, all 255: opaque white, so that a drawn particle shows
// its own tint.
std::string whitePng() {
  eng::Image img;
  img.width = img.height = 4;
  img.pixels.assign(64, 255);
  return *eng::encodePng(img);
}

// Packs bytes as a zlib stream, the format that compress() writes, and encodes that in base64.
// compressBound gives the room for the worst case; compress then lowers size to the bytes really
// written, which is why the loop stops at size and not at z.size().
std::string base64Gzip(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> z(size);
  compress(z.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (uLongf i = 0; i < size; i += 3) {
    // Three bytes form a 24-bit number that is cut into four 6-bit indices, with absent bytes as
    // 0. The two bytes 0x4D 0x61 give 0x4D6100, indices 19, 22 and 4, and so "TWE" with one "=" as
    // padding.
    unsigned v = z[i] << 16 | (i + 1 < size ? z[i + 1] << 8 : 0) | (i + 2 < size ? z[i + 2] : 0);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < size ? k[(v >> 6) & 63] : '=';
    out += i + 2 < size ? k[v & 63] : '=';
  }
  return out;
}

class ParticleDrawingTest : public tw::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    env.writeResource("particle/dot.png", whitePng());
    env.writeResource("particle/fountain.plist", definition("<key>textureFileName</key><string>dot.png</string>\n"));
  }
  // Takes a single node and hides the base fixture's run, which takes a list.
  eng::Scene* run(eng::Node* n) {
    auto* scene = eng::Scene::create();
    scene->addChild(n);
    env.runScene(scene);
    return scene;
  }
};

TEST_F(ParticleDrawingTest, LiveParticlesDrawAsTintedQuadsOfTheirTexture) {
  eng::ParticleSystem* p = eng::ParticleSystem::create("particle/fountain.plist");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->texture(), nullptr);
  ASSERT_NE(p->texture()->glName(), 0u);
  run(p);
  env.stepSeconds(1);
  ASSERT_GT(p->particleCount(), 10u);
  eng::Image f = view->readPixels();
  // The point is 50 points above the emitter, half a second into a life, where alpha is about one
  // half. At 20 a second and 100 points/s, particles follow each other about 5 points apart and
  // are 40 tall, so several overlap here and add up to well over 100.
  EXPECT_GT(pixelAt(f, {320, 150}).r, 100) << "particles rise from the emitter at (320, 100)";
  EXPECT_TRUE(tw::near(pixelAt(f, {100, 150}), {0, 0, 0, 255}));
  EXPECT_EQ(renderer->drawCalls(), 1u);
  p->setOpacity(0);
  env.stepFrames(1);
  f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 150}), {0, 0, 0, 255})) << "the node's opacity reaches them";
}

TEST_F(ParticleDrawingTest, EmbeddedImageDataGivesPixels) {
  // No resource is written under the name absent.png, so the pixels can only come from the
  // embedded data.
  env.writeResource("particle/embedded.plist", definition("<key>textureFileName</key><string>absent.png</string>\n"
                                                          "<key>textureImageData</key><string>" +
                                                          base64Gzip(whitePng()) + "</string>\n"));
  eng::ParticleSystem* p = eng::ParticleSystem::create("particle/embedded.plist");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->texture(), nullptr);
  EXPECT_NE(p->texture()->glName(), 0u);
  run(p);
  env.stepSeconds(0.5);
  EXPECT_GT(pixelAt(view->readPixels(), {320, 130}).r, 100);
}

TEST_F(ParticleDrawingTest, SystemsInABatchDrawInOneCall) {
  eng::ParticleSystem* a = eng::ParticleSystem::create("particle/fountain.plist");
  eng::ParticleSystem* b = eng::ParticleSystem::create("particle/fountain.plist");
  // Moves the second emitter away from the definition's (320, 100). Each system is then checked 30
  // points above its own emitter, at (320, 130) and (100, 530), so one cannot stand in for the
  // other.
  b->setPosition(100, 500);
  auto* batch = eng::ParticleBatchNode::createWithTexture(a->texture(), 500);
  batch->addChild(a);
  batch->addChild(b);
  run(batch);
  env.stepSeconds(0.5);
  EXPECT_GT(batch->particleCount(), 10u);
  EXPECT_EQ(renderer->drawCalls(), 1u);
  eng::Image f = view->readPixels();
  EXPECT_GT(pixelAt(f, {320, 130}).r, 100);
  EXPECT_GT(pixelAt(f, {100, 530}).r, 100);
}

// A definition's image that a loaded sheet holds is drawn from the sheet's frame: the particles
// join the draw call of the sheet's sprites around them, showing the frame's pixels alone, trimmed
// where the frame says.
TEST_F(ParticleDrawingTest, AnImageASheetHoldsIsDrawnFromItsFrameWithTheSheetsSprites) {
  // The page: a red 32 x 32 block, then the dot's 16 x 16 white middle (a 32 x 32 image trimmed).
  eng::Image page;
  page.width = 48;
  page.height = 32;
  page.pixels.assign(48 * 32 * 4, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      std::uint8_t* px = &page.pixels[(y * 48 + x) * 4];
      if (x < 32) px[0] = px[3] = 255;
      // The white block fills columns 32 to 47 of rows 0 to 15; the 16 rows beneath it stay
      // transparent.
      if (x >= 32 && y < 16) px[0] = px[1] = px[2] = px[3] = 255;
    }
  env.writeResource("sheet.png", *eng::encodePng(page));
  // With offset {0,0}, a frame smaller than its source size sits in the middle: 16 of 32 pixels
  // leaves 8 empty on each side.
  auto frame = [](const char* name, const char* rect, const char* size) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>" +
           size + "</string></dict>";
  };
  env.writeResource("sheet.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                                       frame("block.png", "{{0,0},{32,32}}", "{32,32}") +
                                       frame("dot.png", "{{32,0},{16,16}}", "{32,32}") +
                                       "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                       "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
  // The sheet has to be loaded before the system is created, since the definition's image name is
  // matched against the loaded frames. The fixture's particle/dot.png exists as well, and the
  // frame takes precedence over it.
  eng::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
  eng::SpriteFrame* dot = eng::SpriteFrameCache::instance().findFrame("dot.png");
  ASSERT_NE(dot, nullptr);

  eng::ParticleSystem* p = eng::ParticleSystem::create("particle/fountain.plist");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->spriteFrame(), dot);
  EXPECT_EQ(p->texture(), dot->texture());
  // In a batch made on the system's texture (the page), as the game makes them.
  auto* batch = eng::ParticleBatchNode::createWithTexture(p->texture(), 100);
  batch->addChild(p);
  auto* root = eng::Node::create();
  for (float x : {100.0f, 500.0f}) {
    eng::Sprite* block = eng::Sprite::createWithSpriteFrameName("block.png");
    block->setPosition(x, 700);
    root->addChild(block);
    // The batch goes between the two blocks, so the drawing order is sprite, particles, sprite. A
    // separate texture for the particles would split that into three calls.
    if (x == 100) root->addChild(batch);
  }
  run(root);
  env.stepSeconds(1);
  ASSERT_GT(p->particleCount(), 10u);
  EXPECT_EQ(renderer->drawCalls(), 1u) << "the particles and both blocks share the sheet's page";
  eng::Image f = view->readPixels();
  const eng::Color4B middle = pixelAt(f, {320, 150});
  EXPECT_GT(middle.r, 100);
  EXPECT_GT(middle.g, 100) << "white from the dot's part of the page, not the block's red";
  // A 40-point particle shows its image's middle 20 points: nothing 15 points to the side.
  EXPECT_TRUE(tw::near(pixelAt(f, {335, 150}), {0, 0, 0, 255}));
  // The particle's quad spans 300 to 340 and its visible half 310 to 330, so 305 and 335 lie in
  // the trimmed margins.
  EXPECT_TRUE(tw::near(pixelAt(f, {305, 150}), {0, 0, 0, 255}));

  // An image set by hand is drawn whole.
  p->setTexture(dot->texture());
  // The frame is dropped even though the texture given is the very page that the frame is on.
  EXPECT_EQ(p->spriteFrame(), nullptr);
}

}  // namespace
