// Shared helpers of the battle objects: the effect-sound rule and one-shot frame animations.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {
class Action;
class Animate;
class Animation;
class Node;
class Sprite;
}  // namespace eng

class BattleEffect {
 public:
  BattleEffect() = delete;

  // A float cut toward zero into the 32-bit range (NaN gives 0).
  static std::int32_t cutToInt32(float value);
  // Adds delta to the battle score (CURRENT_SCORE), held within the 32-bit range.
  static void addScore(long long delta);
  // The effect-sound rule: stops effect `lastId` when it is not 0, then plays `file` once when the
  // player's sound-effect setting is on; `lastId` becomes the new id, or 0 with the setting off.
  static void playEffect(unsigned& lastId, const char* file);
  // Name of frame n of a one-integer format ("enemy_001_%03d.png"). A table format holding anything
  // but one integer field (flags and width allowed) and "%%" gives the empty name, with a log line.
  static std::string frameName(const char* format, int n);
  // Frame names of a one-integer format for the numbers first..last.
  static std::vector<std::string> frameNames(const char* format, int first, int last);
  // The frames first..last of format over `seconds` in all, played `loops` times. The animation of
  // one kind of effect is made once and shared: its frames are looked up once.
  static eng::Animation* animation(const char* format, int first, int last, float seconds, unsigned loops = 1);
  // The listed frames of format over `seconds` in all, shared as above.
  static eng::Animation* animation(const char* format, std::initializer_list<int> frames, float seconds);
  // One run of animation(), keeping the last frame.
  static eng::Animate* animate(const char* format, int first, int last, float seconds, unsigned loops = 1);
  static eng::Animate* animate(const char* format, std::initializer_list<int> frames, float seconds);
  // An empty sprite added to parent at z and position, playing the frames once and then removing
  // itself in the step that shows the last frame; returns the sprite.
  static eng::Sprite* playOnce(eng::Node* parent, int z, float x, float y, float scale, const char* format, int first,
                               int last, float seconds);
};
