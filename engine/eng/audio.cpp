/*
 * Owns the current audio backend and creates a recorder with no call limit whenever none is set.
 */
#include "eng/audio.h"

#include "eng/audio/recorder/audio_recorder.h"

namespace eng {

namespace {
std::unique_ptr<Audio> g_audio;
}

Audio& Audio::instance() {
  if (!g_audio) g_audio = std::make_unique<AudioRecorder>();
  return *g_audio;
}

void Audio::setInstance(std::unique_ptr<Audio> backend) { g_audio = std::move(backend); }

}  // namespace eng
