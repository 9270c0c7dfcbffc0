// Audio backend on SDL2_mixer: effects on mixer channels, one looping music stream.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerAudio : public Audio {
 public:
  // Opens the default audio device; when there is none (a machine without a sound card), one log
  // line and the recorder backend in its place.
  static std::unique_ptr<Audio> create();
  // Stops every sound, frees the cached effects and closes the device.
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  // pan -1 (left) .. 1 (right), gain 0..1. SDL2_mixer cannot change pitch: it is ignored (one log
  // line the first time it is not 1). A file that cannot be loaded plays nothing, gives 0 and is
  // logged once.
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  // Stops the effect if it still plays (an id whose channel went to a later effect is ignored).
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override;
  // Stops the channels playing it and frees it.
  void unloadEffect(const std::string& file) override;
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;

  // Effects held in the cache.
  std::size_t cachedEffects() const { return chunks_.size(); }

 private:
  SdlMixerAudio();
  Mix_Chunk* chunkFor(const std::string& file);
  // Logs the first failure for a file only.
  void logOnce(const std::string& file, const char* what);

  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // Id of the effect last started on each channel.
  std::vector<unsigned> channelIds_;
  Mix_Music* music_;
  std::set<std::string> failed_;
  unsigned nextId_;
  bool pitchLogged_;
};

}  // namespace eng
