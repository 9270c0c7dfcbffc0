// The committed sounds under resources/Sound/ against the manifest's sound lines: every sound the
// game names is listed, each decodes through SDL2_mixer to its listed length, music runs on from
// its end into its start, and effects start and end on silence.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "manifest.h"
#include "synth.h"

namespace {

const std::string kSource = TW_SOURCE_DIR;

const artgen::Manifest& manifest() {
  static const artgen::Manifest m = [] {
    std::string error;
    auto loaded = artgen::loadManifest(kSource + "/resources/art/manifest.txt", &error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? *loaded : artgen::Manifest{};
  }();
  return m;
}

// The mixer on SDL's dummy driver: decoding needs no sound card.
class ShippedSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (open) Mix_Init(MIX_INIT_MP3);
  }
  static void TearDownTestSuite() {
    if (open) {
      Mix_CloseAudio();
      Mix_Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
  }
  void SetUp() override {
    if (!open) GTEST_SKIP() << "SDL2_mixer cannot open even the dummy driver here";
  }
  // The left channel of a decoded sound, -1..1.
  static std::vector<float> decode(const std::string& file) {
    std::vector<float> out;
    Mix_Chunk* chunk = Mix_LoadWAV((kSource + "/resources/" + file).c_str());
    if (!chunk) {
      ADD_FAILURE() << file << ": " << Mix_GetError();
      return out;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    for (Uint32 i = 0; i + static_cast<Uint32>(channels) <= chunk->alen / 2; i += static_cast<Uint32>(channels))
      out.push_back(s[i] / 32768.0f);
    Mix_FreeChunk(chunk);
    return out;
  }
  static inline bool open = false;
};

TEST_F(ShippedSoundTest, EverySoundDecodesToItsListedLength) {
  ASSERT_GE(manifest().sounds.size(), 31u);
  for (const artgen::SoundDesc& sound : manifest().sounds) {
    SCOPED_TRACE(sound.file);
    const std::vector<float> pcm = decode(sound.file);
    // Within a millisecond: the LAME tag lets the decoder drop the encoder's delay and padding.
    EXPECT_NEAR(static_cast<double>(pcm.size()) / 44100, sound.seconds, 0.001);
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);  // it is heard
    if (sound.keep || pcm.size() < 100) continue;
    if (soundgen::loops(sound)) {
      // No click where a loop starts again: the step from the last sample to the first is no
      // bigger than the steps inside the sound.
      double biggest = 0;
      for (std::size_t i = 1; i < pcm.size(); ++i) biggest = std::max(biggest, double(std::fabs(pcm[i] - pcm[i - 1])));
      EXPECT_LE(std::fabs(pcm.front() - pcm.back()), biggest * 0.5 + 0.01);
    } else {
      EXPECT_LT(std::fabs(pcm.front()), 0.05f);  // the codec rings a little before a loud start
      EXPECT_LT(std::fabs(pcm.back()), 0.05f);
    }
  }
}

TEST_F(ShippedSoundTest, EverySoundTheGameNamesIsListed) {
  std::set<std::string> listed;
  for (const artgen::SoundDesc& s : manifest().sounds) listed.insert(s.file);
  // The names in the game's code; "%03d" names are formatted with 1, as the game does.
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/Classes")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (std::size_t at = all.find("\"Sound/"); at != std::string::npos; at = all.find("\"Sound/", at + 1)) {
      std::string name = all.substr(at + 1, all.find('"', at + 1) - at - 1);
      if (!name.ends_with(".mp3")) continue;
      if (std::size_t p = name.find("%03d"); p != std::string::npos) name.replace(p, 4, "001");
      EXPECT_TRUE(listed.count(name)) << entry.path().filename() << ": " << name << " is not in the manifest";
      ++found;
    }
  }
  EXPECT_GT(found, 20);
  // And the area lists of resources/art/sounds-*.txt.
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/resources/art")) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("sounds-") || !file.ends_with(".txt")) continue;
    std::ifstream in(entry.path());
    std::string name;
    while (in >> name) {
      if (name[0] == '#') continue;
      EXPECT_TRUE(listed.count(name)) << file << ": " << name << " is not in the manifest";
    }
  }
}

}  // namespace
