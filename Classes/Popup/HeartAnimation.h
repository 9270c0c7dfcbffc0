// The heart that a start button spends: it beats, breaks and rises over 1.4 s, then the start
// goes on.
#pragma once

#include <functional>

namespace eng {
class Node;
}  // namespace eng

class HeartAnimation {
 public:
  HeartAnimation() = delete;

  // Seconds from the start of the animation to onEnd.
  static constexpr float kSeconds = 1.4f;

  // Plays "Sound/game_se_heart_001.mp3" (when effects are on) and runs the heart on layer at z 2,
  // centred at (320, 480): scale to 1.2, 1.0, 1.5 and 1.0 (0.2 s each), the frames
  // "heart_effect_000.png" to "heart_effect_003.png" (0.1 s each, the last one kept), a rise of
  // 20 points in 0.2 s; then onEnd, then the heart removes itself.
  static void play(eng::Node* layer, std::function<void()> onEnd);
};
