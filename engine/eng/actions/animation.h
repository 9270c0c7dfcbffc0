// A frame animation: sprite-frame names shown in turn. Each name is looked up in the frame cache
// the first time it is shown and kept until the cache changes, so that an animation shared by many
// sprites costs one lookup per frame name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/object.h"

namespace eng {

class SpriteFrame;

class Animation : public Object {
 public:
  // Autoreleased empty animation (0.0 s per frame, one loop, not restoring the original frame).
  static Animation* create();
  // Autoreleased animation of `frameNames`, `delayPerFrame` seconds each, played `loops` times.
  static Animation* create(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops = 1);
  Animation() = default;
  bool init() { return true; }
  bool init(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops);

  // Appends one frame, named as in the sprite-frame cache.
  void addFrameName(const std::string& name) { frames_.push_back(name); }
  const std::vector<std::string>& frameNames() const { return frames_; }
  // The cached frame of frameNames()[i], or null when the cache has none (logged once by the
  // cache).
  SpriteFrame* frame(std::size_t i) const;
  // Seconds each frame is shown.
  void setDelayPerFrame(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
  float delayPerFrame() const { return delay_; }
  // Number of times the frames are played.
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned loops() const { return loops_; }
  // Whether the sprite gets back the frame it showed before, once the animation ends or is stopped.
  void setRestoreOriginalFrame(bool on) { restore_ = on; }
  bool restoreOriginalFrame() const { return restore_; }
  // Seconds of one loop (frames x delay).
  float loopDuration() const { return delay_ * static_cast<float>(frames_.size()); }

 private:
  std::vector<std::string> frames_;
  // Frames looked up so far, valid while the cache's generation is `resolvedIn_`.
  struct Resolved {
    SpriteFrame* frame = nullptr;
    bool looked = false;
  };
  mutable std::vector<Resolved> resolved_;
  mutable std::uint64_t resolvedIn_ = 0;
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

}  // namespace eng
