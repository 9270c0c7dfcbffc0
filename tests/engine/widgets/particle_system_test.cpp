/*
 * Feeds generated property lists to the particle system and checks what it reads, reports and
 * emits. Small builders put the XML together, and run() writes it to a file, creates a system from
 * it and starts a scene. After that a stepped clock drives the emission, so particle counts and
 * positions can be worked out from the definition. A definition that was read is remembered
 * together with its texture until the file lookups are purged, which is why tests that need a
 * fresh read use new names or purge first.
 */
#include "eng/widgets/particle_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "eng/file_utils.h"
#include "eng/property_list.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/texture.h"
#include "eng/widgets/particle_batch_node.h"
#include "engine/nodes/image_bytes.h"
#include "support/engine_test.h"

namespace {

using eng::ParticleDefinition;
using eng::ParticleSystem;
using eng::Vec2;

// A definition of `body` keys inside the plist wrapper.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// std::to_string writes six decimals and no exponent, so 0.25 becomes 0.250000 and 1e9 is written
// out in full.
std::string real(const char* key, double value) {
  return std::string("  <key>") + key + "</key><real>" + std::to_string(value) + "</real>\n";
}

// The value goes in unescaped, so it must not contain "<" or "&". Base64 text has neither.
std::string str(const char* key, const std::string& value) {
  return std::string("  <key>") + key + "</key><string>" + value + "</string>\n";
}

// Ten particles of 2 s each (five a second), going straight up at 100 points per second, red to
// transparent blue, size 8 to 16, for `duration` seconds (-1: for ever).
std::string fountain(const std::string& extra = "", double duration = -1) {
  // Ten particles living 2 s give 10 / 2 = 5 a second, one each 0.2 s. The timing tests below all
  // count on that. Keys in extra are placed last in the dictionary, and spark.png is named whether
  // or not a test writes it.
  return plist(real("maxParticles", 10) + real("duration", duration) + real("emitterType", 0) + real("angle", 90) +
               real("speed", 100) + real("particleLifespan", 2) + real("startColorRed", 1) +
               real("startColorGreen", 0) + real("startColorBlue", 0) + real("startColorAlpha", 1) +
               real("finishColorRed", 0) + real("finishColorGreen", 0) + real("finishColorBlue", 1) +
               real("finishColorAlpha", 0) + real("startParticleSize", 8) + real("finishParticleSize", 16) +
               real("gravityx", 0) + real("gravityy", 0) + str("textureFileName", "spark.png") + extra);
}

// Packs bytes the way embedded images are stored: gzip first, then base64 with padding.
std::string gzipBase64(const std::string& bytes) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is the most the packed data can take, so one call with Z_FINISH is enough and no
  // loop is needed.
  std::string packed(deflateBound(&z, bytes.size()) + 32, '\0');
  // deflate only reads its input; the const is cast away because the field's type has none.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer to the bytes really written, or the spare zeros would be encoded too.
  packed.resize(z.total_out);
  deflateEnd(&z);
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Takes whole groups of three. The test adds to i rather than subtracting from the size, which
  // is unsigned and would wrap round for fewer than two bytes.
  for (; i + 2 < packed.size(); i += 3) {
    // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended over
    // their neighbours. Three bytes make four digits of 6 bits: the gzip start 1F 8B 08 splits
    // into 7, 56, 44 and 8, which gives "H4sI".
    unsigned v = (static_cast<unsigned char>(packed[i]) << 16) | (static_cast<unsigned char>(packed[i + 1]) << 8) |
                 static_cast<unsigned char>(packed[i + 2]);
    for (int s : {18, 12, 6, 0}) out += kDigits[(v >> s) & 63];
  }
  // One byte left over gives two digits and "==", two bytes give three digits and "=". With none
  // left the block is skipped.
  if (i < packed.size()) {
    unsigned v = static_cast<unsigned char>(packed[i]) << 16;
    if (i + 1 < packed.size()) v |= static_cast<unsigned char>(packed[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < packed.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

class ParticleSystemTest : public tw::EngineTest {
 protected:
  // The system of the definition file, in a running scene.
  ParticleSystem* run(const std::string& definition) {
    env.writeResource("particle/test.plist", definition);
    ParticleSystem* system = ParticleSystem::create("particle/test.plist");
    if (!system) return nullptr;
    scene = eng::Scene::create();
    scene->addChild(system);
    env.runScene(scene);
    return system;
  }
  eng::Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, ADefinitionFileIsRead) {
  env.writeResource("particle/spark.png", tw::nodes::pngBytes(8, 6));
  ParticleSystem* system = run(fountain(real("startColorVarianceGreen", 0.25) + real("sourcePositionx", 160)));
  ASSERT_NE(system, nullptr);
  const ParticleDefinition& d = system->definition();
  EXPECT_EQ(d.emitter, ParticleDefinition::Emitter::Gravity);
  EXPECT_EQ(d.maxParticles, 10);
  EXPECT_EQ(d.duration, ParticleDefinition::kForever);
  EXPECT_EQ(d.angle, 90);
  EXPECT_EQ(d.speed, 100);
  EXPECT_EQ(d.lifespan, 2);
  // The rate is derived and not a key of the file: 10 particles / 2 s.
  EXPECT_EQ(d.rate(), 5);
  EXPECT_EQ(d.startColor, (eng::Color4F{1, 0, 0, 1}));
  // Only the green variance was given, so the others have to be 0.
  EXPECT_EQ(d.startColorVar, (eng::Color4F{0, 0.25f, 0, 0}));
  EXPECT_EQ(d.endColor, (eng::Color4F{0, 0, 1, 0}));
  EXPECT_EQ(d.startSize, 8);
  EXPECT_EQ(d.endSize, 16);
  EXPECT_EQ(d.textureFileName, "spark.png");
  // The file's source position becomes the node's own position, and the missing y counts as 0.
  EXPECT_EQ(system->position(), Vec2(160, 0));
  // The image is looked for next to the definition.
  ASSERT_NE(system->texture(), nullptr);
  EXPECT_EQ(system->texture()->pixelsWide(), 8);
  EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, AFileIsReadOnceForManySystemsAndAgainOnceResourcesChange) {
  env.writeResource("particle/spark.png", tw::nodes::pngBytes(8, 6));
  ParticleSystem* first = run(fountain());
  ASSERT_NE(first, nullptr);
  // Gone from the disk: the systems of a burst come from what was read.
  std::filesystem::remove(env.resourceRoot() + "particle/test.plist");
  std::filesystem::remove(env.resourceRoot() + "particle/spark.png");
  for (int i = 0; i < 3; ++i) {
    ParticleSystem* again = ParticleSystem::create("particle/test.plist");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->definition().maxParticles, 10);
    // The same texture object is shared, not an equal copy.
    EXPECT_EQ(again->texture(), first->texture());
  }
  EXPECT_EQ(env.logCount("ParticleSystem:"), 0);
  // Resources written or looked up anew: the file is read again.
  eng::FileUtils::instance().purgeCachedEntries();
  // The file was deleted above, so a null result proves that the remembered definition was dropped
  // and the disk was asked again.
  EXPECT_EQ(ParticleSystem::create("particle/test.plist"), nullptr);
  EXPECT_EQ(env.logCount("cannot read \"particle/test.plist\""), 1);
}

TEST_F(ParticleSystemTest, AnEmbeddedImageIsUnpackedWhenNoFileHoldsIt) {
  // No spark.png is written in this test, so the name in the definition finds nothing and the
  // embedded data has to serve. The size of 4 x 3 identifies it.
  std::string image = gzipBase64(tw::nodes::pngBytes(4, 3));
  ParticleSystem* system = run(fountain(str("textureImageData", image)));
  ASSERT_NE(system, nullptr);
  ASSERT_NE(system->texture(), nullptr);
  EXPECT_EQ(system->texture()->pixelsWide(), 4);
  EXPECT_EQ(system->texture()->pixelsHigh(), 3);
  // Falling back to the embedded image is normal and must not be logged as a missing file.
  EXPECT_EQ(env.logCount("ParticleSystem"), 0);
}

TEST_F(ParticleSystemTest, BlendFactorsOutOfRangeKeepTheirDefaults) {
  // Neither -300 nor 1e12 is a usable factor, and 1e12 does not even fit a 32-bit integer.
  // Converting such a double to an integer type that cannot hold it is undefined in C++, so the
  // range has to be checked before the conversion.
  const std::optional<eng::PlistValue> root = eng::parsePropertyList(
      plist(real("maxParticles", 4) + real("blendFuncSource", -300) + real("blendFuncDestination", 1e12)));
  ASSERT_TRUE(root);
  const std::optional<ParticleDefinition> d = ParticleDefinition::fromPlist(*root);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->blend, eng::BlendFunc{});
  const std::optional<eng::PlistValue> given = eng::parsePropertyList(
      plist(real("maxParticles", 4) + real("blendFuncSource", 770) + real("blendFuncDestination", 1)));
  EXPECT_EQ(ParticleDefinition::fromPlist(*given)->blend, (eng::BlendFunc{770, 1}));
}

TEST_F(ParticleSystemTest, DamagedDefinitionsAndImagesAreReported) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file at all
    // Tells the two kinds of fault apart: a bad definition gives no system, while a bad image
    // still gives one, only without a texture.
    bool made;
    const char* line;
  };
  // The "nan" case matters because a NaN is false in every ordering comparison: a check that only
  // looked for values of 0 or less would let it through. The limit of 10000 keeps a huge count
  // from being accepted.
  const Case cases[] = {
      {"no file", "", false, "cannot read"},
      {"truncated", fountain().substr(0, 120), false, "damaged definition"},
      {"no particles", plist(real("duration", 1)), false, "no positive maxParticles"},
      {"too many particles", plist(real("maxParticles", 1e9)), false,
       "maxParticles of 1000000000.000000 is more than 10000"},
      {"particles not a number", plist(str("maxParticles", "nan")), false, "no positive maxParticles"},
      {"missing image", fountain(), true, "not found"},
      {"garbled image data", fountain(str("textureImageData", "H4sI!!!")), true, "embedded image"},
      {"image data that is no image", fountain(str("textureImageData", gzipBase64("hello"))), true, "embedded image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so the count of 1 below cannot come from an earlier one.
    env.clearLog();
    // A name of its own for each case keeps a remembered definition from being used in place of
    // the new file.
    std::string name = std::string("particle/") + c.name + ".plist";
    if (!c.file.empty()) env.writeResource(name, c.file);
    ParticleSystem* system = ParticleSystem::create(name);
    EXPECT_EQ(system != nullptr, c.made);
    if (system) {
      EXPECT_EQ(system->texture(), nullptr);
    }
    EXPECT_EQ(env.logCount(c.line), 1);
  }
}

TEST_F(ParticleSystemTest, TheEmitterMakesItsRateOnTheClockUpToItsMaximum) {
  ParticleSystem* system = run(fountain());
  ASSERT_NE(system, nullptr);
  // Particles are due at 0.2 and 0.4 s. The times checked here, 0.5 and 0.9, lie midway between
  // two emissions, so small rounding in the clock does not change the count.
  env.stepSeconds(0.5);
  EXPECT_EQ(system->particleCount(), 2u);
  env.stepSeconds(0.4);
  EXPECT_EQ(system->particleCount(), 4u);
  // By 2.5 s twelve were due, and those made at 0.2 and 0.4 have died, which leaves ten. Nine is
  // allowed as well, because a full system may have to wait for a death before it can emit the
  // next.
  env.stepSeconds(1.6);  // 2.5 s: the first have died at 2 s
  EXPECT_LE(system->particleCount(), 10u);
  EXPECT_GE(system->particleCount(), 9u);
  env.stepSeconds(5);
  EXPECT_LE(system->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, AParticleMovesColoursAndGrowsOverItsLife) {
  ParticleSystem* system = run(fountain());
  ASSERT_NE(system, nullptr);
  env.stepSeconds(1.2);
  // The oldest has lived about 1 s of its 2.
  const ParticleSystem::Particle* oldest = &system->particles().front();
  // Searches for the least time left rather than trusting the order of the list.
  for (const auto& p : system->particles())
    if (p.timeToLive < oldest->timeToLive) oldest = &p;
  float lived = 2 - oldest->timeToLive;
  // The first particle came at 0.2 s, so after 1.2 s it has lived about 1 s.
  EXPECT_NEAR(lived, 1.0f, 0.05f);
  EXPECT_NEAR(oldest->position.x, 0, 1e-3);
  EXPECT_NEAR(oldest->position.y, 100 * lived, 0.5f);
  // Colour and size run evenly from start to end over the 2 s. After 1 s red has dropped to 0.5,
  // blue has risen to 0.5 and the size is 8 + 8 / 2 = 12.
  EXPECT_NEAR(oldest->color.r, 1 - lived / 2, 0.01f);
  EXPECT_NEAR(oldest->color.b, lived / 2, 0.01f);
  EXPECT_NEAR(oldest->size, 8 + 8 * lived / 2, 0.05f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
  ParticleSystem* system = run(fountain());
  ASSERT_NE(system, nullptr);
  system->setPosition(100, 100);
  // Long enough for the first particle at 0.2 s and too short for the second at 0.4.
  env.stepSeconds(0.3);
  ASSERT_EQ(system->particleCount(), 1u);
  Vec2 before = system->drawPosition(system->particles().front());
  system->setPosition(150, 100);
  Vec2 after = system->drawPosition(system->particles().front());
  // Draw positions are relative to the node. With the node 50 further right, the particle has to
  // be drawn 50 further left to stay in place on screen.
  EXPECT_NEAR(after.x, before.x - 50, 1e-3);
  system->setPositionType(ParticleSystem::PositionType::Grouped);
  // Grouped particles move along with the node, so no correction is applied to their position.
  EXPECT_EQ(system->drawPosition(system->particles().front()), system->particles().front().position);
}

TEST_F(ParticleSystemTest, StoppingEndsTheEmissionAndTheParticlesLiveOut) {
  ParticleSystem* system = run(fountain());
  ASSERT_NE(system, nullptr);
  // Five particles are out by now, made from 0.2 to 1.0 s.
  env.stepSeconds(1.1);
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  std::size_t alive = system->particleCount();
  // At 2.3 s the first one, due to end at 2.2, is gone and the others still live.
  env.stepSeconds(1.2);  // past the end of the first particle's 2 s
  EXPECT_LT(system->particleCount(), alive) << "no new particles, the oldest died";
  env.stepSeconds(2);
  // The last particle, made at 1.0 s, ended at 3.0; the clock now stands at 4.3.
  EXPECT_EQ(system->particleCount(), 0u);
  EXPECT_EQ(system->parent(), scene) << "without auto-removal the system stays";
  // A reset plays it again from the start.
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  env.stepSeconds(0.5);
  // The same count as half a second after a first start.
  EXPECT_EQ(system->particleCount(), 2u);
  system->stopSystem();
  system->resetSystem();
  // A reset clears living particles at once, while stopSystem() lets them finish.
  EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, AFiniteEmitterStopsByItselfAndMayRemoveItself) {
  ParticleSystem* system = run(fountain("", 0.5));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->definition().duration, 0.5f);
  // Removal waits for the last particle and not just for the end of the emission.
  system->setAutoRemoveOnFinish(true);
  env.stepSeconds(0.6);
  EXPECT_FALSE(system->isActive());
  // An emitter still running would be due to make its third particle at 0.6 s.
  EXPECT_EQ(system->particleCount(), 2u);
  env.stepSeconds(2.5);
  // The last particle, made at 0.4 s, died at about 2.4. The system pointer is not used from here
  // on, since leaving the scene may have ended its life.
  EXPECT_EQ(scene->childCount(), 0u) << "the finished system removed itself";
  // Further frames make sure the scene keeps running after a child has left it during an update.
  env.stepFrames(2);
}

TEST_F(ParticleSystemTest, ARadiusEmitterCirclesItsSource) {
  ParticleSystem* system =
      run(plist(real("maxParticles", 4) + real("emitterType", 1) + real("particleLifespan", 1) + real("maxRadius", 50) +
                real("minRadius", 10) + real("rotatePerSecond", 90) + real("angle", 0)));
  ASSERT_NE(system, nullptr);
  // Four particles of 1 s give one each 0.25 s, so the first has lived about 0.05 s here.
  env.stepSeconds(0.3);
  ASSERT_GE(system->particleCount(), 1u);
  const auto& p = system->particles().front();
  float lived = 1 - p.timeToLive;
  // The radius shrinks from 50 to 10 over the life of 1 s, so after 0.05 s it is 50 - 40 * 0.05 =
  // 48.
  EXPECT_NEAR(p.position.length(), 50 - 40 * lived, 0.05f);
  // 90 degrees a second is pi / 2 radians, counted anticlockwise from the x axis. After 0.05 s the
  // angle is 4.5 degrees.
  EXPECT_NEAR(std::atan2(p.position.y, p.position.x), lived * 3.14159265f / 2, 1e-3);
}

TEST_F(ParticleSystemTest, ABatchHoldsSystemsOnItsTexture) {
  env.writeResource("particle/spark.png", tw::nodes::pngBytes(8, 6));
  ParticleSystem* system = run(fountain());
  ASSERT_NE(system, nullptr);
  eng::ParticleBatchNode* batch = eng::ParticleBatchNode::createWithTexture(system->texture(), 500);
  // Holds the system between leaving the scene and joining the batch, when it has no parent to
  // keep it alive.
  eng::Ptr<ParticleSystem> keep(system);
  system->removeFromParent(false);
  batch->addChild(system);
  // The batch has to be in the running scene for the clock to reach the system inside it.
  scene->addChild(batch, 2);
  EXPECT_EQ(batch->texture(), system->texture());
  EXPECT_EQ(batch->capacity(), 500);
  env.stepSeconds(0.5);
  // The same two particles as in half a second without a batch, so being inside one does not alter
  // the emission.
  EXPECT_EQ(batch->particleCount(), 2u);
}

}  // namespace
