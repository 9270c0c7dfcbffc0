// Interpolation shared by the property actions.
#pragma once

#include <cmath>
#include <cstdint>

#include "eng/geometry.h"

namespace eng::interpolate {

// a at t = 0, exactly b at t >= 1.
inline float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return t >= 1 ? b : Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); }
// Channel value 0..255, rounded to nearest.
inline std::uint8_t lerpByte(int a, int b, float t) {
  if (t >= 1) return static_cast<std::uint8_t>(b);
  const long v = std::lround(static_cast<float>(a) + static_cast<float>(b - a) * t);
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
inline Color3B lerp(Color3B a, Color3B b, float t) {
  return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)};
}

}  // namespace eng::interpolate
