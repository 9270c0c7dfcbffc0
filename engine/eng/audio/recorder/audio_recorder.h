// Audio backend that plays nothing and records its calls (headless runs and tests).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "eng/audio.h"

namespace eng {

class AudioRecorder : public Audio {
 public:
  // Records every call. With `keep`, at most that many of the latest calls are held (a game that
  // runs without a sound device for hours must not grow by every sound it would have played).
  explicit AudioRecorder(std::size_t keep = std::numeric_limits<std::size_t>::max());

  // One line per call, e.g. "playEffect Sound/x.mp3 loop=0 -> 3", "stopEffect 3", "playMusic Sound/m.mp3".
  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  void preloadMusic(const std::string& file) override;

 private:
  void record(std::string call);

  std::size_t keep_;
  std::vector<std::string> calls_;
  unsigned nextId_ = 1;
  bool musicPlaying_ = false;
};

}  // namespace eng
