#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "eng/image/png_codec.h"
#include "eng/scene.h"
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
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + real("maxParticles", 20) +
         real("duration", duration) + real("emitterType", 0) + real("angle", 90) + real("speed", 100) +
         real("particleLifespan", 1) + real("startParticleSize", 40) + real("finishParticleSize", 40) +
         real("startColorRed", 1) + real("startColorGreen", 1) + real("startColorBlue", 1) +
         real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorGreen", 1) +
         real("finishColorBlue", 1) + real("finishColorAlpha", 0) + real("blendFuncSource", 770) +
         real("blendFuncDestination", 771) + real("sourcePositionx", 320) + real("sourcePositiony", 100) + extra +
         "</dict></plist>\n";
}

std::string whitePng() {
  eng::Image img;
  img.width = img.height = 4;
  img.pixels.assign(64, 255);
  return *eng::encodePng(img);
}

std::string base64Gzip(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> z(size);
  compress(z.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (uLongf i = 0; i < size; i += 3) {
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
  EXPECT_GT(pixelAt(f, {320, 150}).r, 100) << "particles rise from the emitter at (320, 100)";
  EXPECT_TRUE(tw::near(pixelAt(f, {100, 150}), {0, 0, 0, 255}));
  EXPECT_EQ(renderer->drawCalls(), 1u);
  p->setOpacity(0);
  env.stepFrames(1);
  f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 150}), {0, 0, 0, 255})) << "the node's opacity reaches them";
}

TEST_F(ParticleDrawingTest, EmbeddedImageDataGivesPixels) {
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

}  // namespace
