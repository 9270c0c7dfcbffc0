// Tinting a node's colour.
#pragma once

#include <cstdint>

#include "eng/actions/finite_time_action.h"
#include "eng/geometry.h"

namespace eng {

// Changes the target's colour from its value at the first step to `color`, ending exactly there.
class TintTo : public FiniteTimeAction {
 public:
  // Autoreleased tint to `color` over `duration` seconds.
  static TintTo* create(float duration, Color3B color);
  TintTo() = default;
  bool init(float duration, Color3B color);
  void start(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B from_;
  Color3B to_;
};

// Adds (dr, dg, db) to the target's colour at the first step; each channel ends clamped to 0..255.
class TintBy : public FiniteTimeAction {
 public:
  // Autoreleased tint by the channel deltas over `duration` seconds.
  static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
  TintBy() = default;
  bool init(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
  void start(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;

 private:
  std::int16_t dr_ = 0, dg_ = 0, db_ = 0;
  Color3B from_;
  Color3B to_;
};

}  // namespace eng
