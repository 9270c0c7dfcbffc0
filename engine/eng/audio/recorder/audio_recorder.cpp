/*
 * Stands in for a sound device by turning calls into text lines. The playing calls also keep just
 * enough state to answer as a backend would: rising effect ids and a music flag.
 */
#include "eng/audio/recorder/audio_recorder.h"

namespace eng {

// At least one call is kept, so that the trimming in record always has an entry to remove.
AudioRecorder::AudioRecorder(std::size_t keep) : keep_(keep < 1 ? 1 : keep) {}

// With keep_ = 256, the 257th call first drops the oldest 129, leaving 127 before the new one is
// added. The extra 1 matters for keep_ = 1, where half would round down to 0 and nothing would go.
void AudioRecorder::record(std::string call) {
  // Full: the older half goes at once, so that each call costs O(1) on average.
  if (calls_.size() >= keep_) calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(keep_ / 2 + 1));
  calls_.push_back(std::move(call));
}

unsigned AudioRecorder::playEffect(const std::string& file, bool loop, float, float, float) {
  unsigned id = nextId_++;
  record("playEffect " + file + " loop=" + (loop ? "1" : "0") + " -> " + std::to_string(id));
  return id;
}

void AudioRecorder::stopEffect(unsigned id) { record("stopEffect " + std::to_string(id)); }
void AudioRecorder::stopAllEffects() { record("stopAllEffects"); }
void AudioRecorder::preloadEffect(const std::string& file) { record("preloadEffect " + file); }
void AudioRecorder::unloadEffect(const std::string& file) { record("unloadEffect " + file); }
void AudioRecorder::preloadMusic(const std::string& file) { record("preloadMusic " + file); }

void AudioRecorder::playMusic(const std::string& file, bool loop) {
  musicPlaying_ = true;
  record("playMusic " + file + " loop=" + (loop ? "1" : "0"));
}

void AudioRecorder::stopMusic() {
  musicPlaying_ = false;
  record("stopMusic");
}

}  // namespace eng
