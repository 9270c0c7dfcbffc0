// Fading a node's opacity (0..255).
#pragma once

#include <cstdint>

#include "eng/actions/finite_time_action.h"

namespace eng {

// Changes the target's opacity from its value at the first step to `opacity`, ending exactly there.
class FadeTo : public FiniteTimeAction {
 public:
  // Autoreleased fade to `opacity` (0..255) over `duration` seconds.
  static FadeTo* create(float duration, std::uint8_t opacity);
  FadeTo() = default;
  bool init(float duration, std::uint8_t opacity);
  void start(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 private:
  std::uint8_t from_ = 255;
  std::uint8_t to_ = 255;
};

// Fade to full opacity (255).
class FadeIn : public FadeTo {
 public:
  // Autoreleased fade in over `duration` seconds.
  static FadeIn* create(float duration);
  FadeIn() = default;
  bool init(float duration) { return FadeTo::init(duration, 255); }
  FadeIn* clone() const override;
};

// Fade to transparent (0).
class FadeOut : public FadeTo {
 public:
  // Autoreleased fade out over `duration` seconds.
  static FadeOut* create(float duration);
  FadeOut() = default;
  bool init(float duration) { return FadeTo::init(duration, 0); }
  FadeOut* clone() const override;
};

}  // namespace eng
