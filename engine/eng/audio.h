// Sound effects and looping music.
#pragma once

#include <memory>
#include <string>

namespace eng {

// Backend interface; the SDL2_mixer backend plays sound, the recorder backend logs every call.
class Audio {
 public:
  virtual ~Audio() = default;
  // The backend in use (the recorder until the platform installs another).
  static Audio& instance();
  // Installs a backend (takes ownership); null restores the recorder.
  static void setInstance(std::unique_ptr<Audio> backend);

  // Plays an effect; returns its non-zero id (0 when nothing could be played).
  virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                              float gain = 1) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void unloadEffect(const std::string& file) = 0;
  // Plays music, looped when loop is true; replaces any music playing.
  virtual void playMusic(const std::string& file, bool loop = true) = 0;
  virtual void stopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  // Readies music for a later playMusic (streamed backends have nothing to do).
  virtual void preloadMusic(const std::string& file) { (void)file; }
};

}  // namespace eng
