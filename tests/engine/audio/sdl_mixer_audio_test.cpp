/*
 * Checks sound playback through SDL_mixer, the fallback to a call recorder when no device opens,
 * and the recorder's limit on stored calls. SdlMixerAudio::create() picks its driver from the
 * SDL_AUDIODRIVER environment variable, so each test sets that before the call and clears it
 * later. The fixture uses the dummy driver with small generated WAV files, while the fallback
 * tests stand outside it because they need the opening to fail. Most results are read from
 * returned ids, the effect cache and counts of log lines.
 */
#include "eng/audio/sdl_mixer/sdl_mixer_audio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "eng/audio/recorder/audio_recorder.h"
#include "support/engine_test.h"

namespace {

// A mono 16-bit PCM WAV of n samples at 22050 Hz (a soft square wave).
std::string wav(int samples) {
  // Appends the low bytes of v, lowest first, as WAV requires: 22050 is 0x5622, so four bytes give
  // 22 56 00 00.
  auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
  // sample, so 2205 samples give 4446.
  le(s, 36 + samples * 2, 4);
  s += "WAVEfmt ";
  le(s, 16, 4);
  le(s, 1, 2);
  le(s, 1, 2);
  le(s, 22050, 4);
  // Bytes per second: 22050 samples of 2 bytes. It must change along with the rate or the sample
  // size.
  le(s, 44100, 4);
  le(s, 2, 2);
  le(s, 16, 2);
  s += "data";
  le(s, samples * 2, 4);
  // The sign flips every 50 samples, a period of 100, or about 220 Hz. The cast keeps the two's
  // complement bits of -2000.
  for (int i = 0; i < samples; ++i) le(s, (i / 50) % 2 ? 2000 : static_cast<std::uint16_t>(-2000), 2);
  return s;
}

// Runs the real mixer on SDL's dummy driver: no sound card needed.
class SdlMixerAudioTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A tenth of a second of sound; the music file below lasts one second.
    env.writeResource("Sound/hit.wav", wav(2205));
    env.writeResource("Sound/bgm.wav", wav(22050));
    audio = eng::SdlMixerAudio::create();
    mixer = dynamic_cast<eng::SdlMixerAudio*>(audio.get());
    // create() hands back a recorder when no device opens, which makes the cast null. The tests
    // are then skipped, so their bodies can use mixer unchecked.
    if (!mixer) GTEST_SKIP() << "SDL2_mixer cannot open even the dummy driver here";
  }
  void TearDown() override {
    audio.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  std::unique_ptr<eng::Audio> audio;
  // Points into the object that audio owns, and is valid only as long as audio is.
  eng::SdlMixerAudio* mixer = nullptr;
};

TEST_F(SdlMixerAudioTest, EffectsGetDistinctNonZeroIdsAndStopCleanly) {
  std::set<unsigned> ids;
  for (int i = 0; i < 40; ++i) {  // more than the first channel allocation
    // Only the first effect loops. The pitch stays at 1 because another value would log a line and
    // break the count at the end.
    unsigned id = audio->playEffect("Sound/hit.wav", i == 0, 1, (i % 3) - 1.0f, 0.5f);
    EXPECT_NE(id, 0u);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 40u);
  // Forty plays of one file share a single cache entry.
  EXPECT_EQ(mixer->cachedEffects(), 1u);
  audio->stopEffect(*ids.begin());
  audio->stopEffect(*ids.begin());  // already stopped: nothing
  audio->stopEffect(0);
  audio->stopAllEffects();
  audio->unloadEffect("Sound/hit.wav");
  EXPECT_EQ(mixer->cachedEffects(), 0u);
  audio->preloadEffect("Sound/hit.wav");
  EXPECT_EQ(mixer->cachedEffects(), 1u);
  EXPECT_EQ(env.logCount("audio:"), 0);
}

TEST_F(SdlMixerAudioTest, PitchIsIgnoredWithOneLogLine) {
  // The effect still plays and gets an id. Only the pitch is dropped, and the second call adds no
  // log line.
  EXPECT_NE(audio->playEffect("Sound/hit.wav", false, 1.5f, 0, 1), 0u);
  EXPECT_NE(audio->playEffect("Sound/hit.wav", false, 0.5f, 0, 1), 0u);
  EXPECT_EQ(env.logCount("audio: pitch is not supported"), 1);
}

TEST_F(SdlMixerAudioTest, MissingFilesPlayNothingAndAreLoggedOnce) {
  EXPECT_EQ(audio->playEffect("Sound/none.wav", false, 1, 0, 1), 0u);
  EXPECT_EQ(audio->playEffect("Sound/none.wav", true, 1, 0, 1), 0u);
  audio->preloadEffect("Sound/none.wav");
  // Two plays and a preload of the same missing file make one line between them.
  EXPECT_EQ(env.logCount("audio: cannot load effect \"Sound/none.wav\""), 1);
  audio->playMusic("Sound/nomusic.mp3", true);
  audio->playMusic("Sound/nomusic.mp3", true);
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_EQ(env.logCount("audio: cannot load music \"Sound/nomusic.mp3\""), 1);
  EXPECT_EQ(mixer->cachedEffects(), 0u);
}

TEST_F(SdlMixerAudioTest, AFifoInPlaceOfASoundIsRefusedWithoutWaiting) {
  for (const char* name : {"Sound/fifo.wav", "Sound/fifo.mp3"})
    ASSERT_EQ(::mkfifo((env.resourceRoot() + name).c_str(), 0600), 0);
  // Were the FIFOs opened, these calls would wait for a writer that never comes.
  EXPECT_EQ(audio->playEffect("Sound/fifo.wav", false, 1, 0, 1), 0u);
  audio->playMusic("Sound/fifo.mp3", false);
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_EQ(env.logCount("audio: cannot load effect \"Sound/fifo.wav\" (no regular file)"), 1);
  EXPECT_EQ(env.logCount("audio: cannot load music \"Sound/fifo.mp3\" (no regular file)"), 1);
}

TEST_F(SdlMixerAudioTest, MusicLoopsUntilStoppedAndIsReplacedByTheNext) {
  audio->playMusic("Sound/bgm.wav", true);
  EXPECT_TRUE(audio->isMusicPlaying());
  // One stopMusic() below must silence everything, so this call has to replace the first track
  // rather than play over it.
  audio->playMusic("Sound/hit.wav", true);
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->stopMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_EQ(env.logCount("audio:"), 0);
}

// What a call writes to the process's standard error.
template <typename F>
std::string stderrOf(F call) {
  // Works on descriptor 2 itself, so it also catches what C libraries print. Flushing first keeps
  // earlier buffered text out of the capture.
  std::fflush(stderr);
  char path[] = "/tmp/tw-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(2);
  dup2(file, 2);
  call();
  // Text still buffered must reach the file before descriptor 2 is switched back.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  char buffer[4096];
  // The duplicated descriptor shares its file offset, which the writes left at the end, so reading
  // needs a rewind.
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(file);
  unlink(path);
  return text;
}

TEST(SdlMixerAudioFallback, AnAlsaDeviceThatIsNotThereWritesNothingToStandardError) {
  eng::testkit::TestEnvironment env;
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "tw_no_such_device", 1);
  std::unique_ptr<eng::Audio> audio;
  const std::string written = stderrOf([&] { audio = eng::SdlMixerAudio::create(); });
  unsetenv("AUDIODEV");
  unsetenv("SDL_AUDIODRIVER");
  // The ALSA library starts its own error messages with this prefix. Other output is allowed.
  EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
  EXPECT_NE(dynamic_cast<eng::AudioRecorder*>(audio.get()), nullptr);
  EXPECT_EQ(env.logCount("audio: no audio device"), 1);
}

TEST(SdlMixerAudioFallback, NoDeviceGivesTheRecorderAndOneLogLine) {
  eng::testkit::TestEnvironment env;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<eng::Audio> audio = eng::SdlMixerAudio::create();
  unsetenv("SDL_AUDIODRIVER");
  auto* recorder = dynamic_cast<eng::AudioRecorder*>(audio.get());
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(env.logCount("audio: no audio device"), 1);
  // A long run without a device holds only the latest calls.
  unsigned last = 0;
  // The recorder opens no file, so the name need not exist. The list stays within 256 entries
  // however many calls are made.
  for (int i = 0; i < 100000; ++i) last = audio->playEffect("Sound/hit.mp3", false, 1, 0, 1);
  audio->stopEffect(last);
  EXPECT_LE(recorder->calls().size(), 256u);
  EXPECT_EQ(recorder->calls().back(), "stopEffect " + std::to_string(last));
  EXPECT_EQ(recorder->calls()[recorder->calls().size() - 2],
            "playEffect Sound/hit.mp3 loop=0 -> " + std::to_string(last));
}

TEST(AudioRecorderTest, KeepsEveryCallOrOnlyTheLatestWhenBounded) {
  // No argument means no limit, and a limit of 0 still keeps the newest call.
  eng::AudioRecorder every, latest(4), one(0);
  for (int i = 0; i < 10; ++i)
    for (eng::AudioRecorder* r : {&every, &latest, &one}) r->preloadEffect(std::to_string(i));
  EXPECT_EQ(every.calls().size(), 10u);
  EXPECT_EQ(every.calls().front(), "preloadEffect 0");
  // A range, not an exact size: the recorder may drop old calls in batches, as long as the newest
  // two survive in order.
  ASSERT_LE(latest.calls().size(), 4u);
  ASSERT_GE(latest.calls().size(), 2u);
  EXPECT_EQ(latest.calls().back(), "preloadEffect 9");
  EXPECT_EQ(latest.calls()[latest.calls().size() - 2], "preloadEffect 8");
  ASSERT_EQ(one.calls().size(), 1u);
  EXPECT_EQ(one.calls().back(), "preloadEffect 9");
}

}  // namespace
