// Fuzz entry of the property-list reader as the sprite sheets and the particle systems use it: one
// input is one ".plist" file, loaded as a sheet and as a particle definition, whose particles then
// run a few frames. Built with libFuzzer under clang; tests/fuzz/corpus_main.cpp runs the
// committed corpus through it in the normal test run.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "eng/property_list.h"
#include "eng/ptr.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/test_kit.h"
#include "eng/widgets/particle_system.h"

namespace {

eng::testkit::TestEnvironment& environment() {
  // Torn down at exit, which also removes its temporary folder.
  static std::unique_ptr<eng::testkit::TestEnvironment> env = std::make_unique<eng::testkit::TestEnvironment>();
  return *env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::testkit::TestEnvironment& env = environment();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  (void)eng::parsePropertyList(text, &why);

  const std::string path = env.writablePath() + "fuzz.plist";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
  frames.addSpriteFramesWithFile(path);
  frames.removeSpriteFramesFromFile(path);
  if (eng::Ptr<eng::ParticleSystem> particles{eng::ParticleSystem::create(path)}) {
    for (int frame = 0; frame < 4; ++frame) particles->update(1.0f / 60);
  }
  // Drains what was autoreleased; the log is dropped.
  env.stepFrames(1);
  env.clearLog();
  return 0;
}
