// How drawn pixels combine with what is under them (GL blend factors).
#pragma once

namespace eng {

// Source and destination factors as GL enums. Textures and colours are premultiplied by alpha,
// so the default is (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
struct BlendFunc {
  unsigned src = 1;      // GL_ONE (premultiplied alpha)
  unsigned dst = 0x303;  // GL_ONE_MINUS_SRC_ALPHA
  bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc alphaPremultiplied() { return {1, 0x303}; }
  static constexpr BlendFunc alphaNonPremultiplied() { return {0x302, 0x303}; }
  static constexpr BlendFunc additive() { return {0x302, 1}; }
  // True when the source factor expects premultiplied colours (GL_ONE).
  constexpr bool expectsPremultiplied() const { return src == 1; }
};

}  // namespace eng
