#include "eng/audio/recorder/audio_recorder.h"

namespace eng {

unsigned AudioRecorder::playEffect(const std::string& file, bool loop, float, float, float) {
  unsigned id = nextId_++;
  calls_.push_back("playEffect " + file + " loop=" + (loop ? "1" : "0") + " -> " + std::to_string(id));
  return id;
}

void AudioRecorder::stopEffect(unsigned id) { calls_.push_back("stopEffect " + std::to_string(id)); }
void AudioRecorder::stopAllEffects() { calls_.push_back("stopAllEffects"); }
void AudioRecorder::preloadEffect(const std::string& file) { calls_.push_back("preloadEffect " + file); }
void AudioRecorder::unloadEffect(const std::string& file) { calls_.push_back("unloadEffect " + file); }
void AudioRecorder::preloadMusic(const std::string& file) { calls_.push_back("preloadMusic " + file); }

void AudioRecorder::playMusic(const std::string& file, bool loop) {
  musicPlaying_ = true;
  calls_.push_back("playMusic " + file + " loop=" + (loop ? "1" : "0"));
}

void AudioRecorder::stopMusic() {
  musicPlaying_ = false;
  calls_.push_back("stopMusic");
}

}  // namespace eng
