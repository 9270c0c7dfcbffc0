// Points, sizes, rectangles, colours and 2D affine transforms, in design points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// A point or an offset, zero by default. The arithmetic works per component and, apart from += and
// -=, returns a new value.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact float comparison with no tolerance, so results of different calculations may differ by a
  // rounding step.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

// Width and height are stored as given; negative values are not refused.
struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// Rectangle by lower-left origin and size. Containment tests include the edges.
struct Rect {
  // The far edges are computed from origin and size on each call. The tests below expect sizes of
  // zero or more, as a negative width would put maxX() left of minX().
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width * 0.5f; }
  float midY() const { return origin.y + size.height * 0.5f; }
  // True when p lies inside or on the border.
  bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
  bool intersects(const Rect& r) const {
    // Separate only when one ends strictly before the other begins, so touching counts: {0, 0, 1,
    // 1} and {1, 0, 1, 1} intersect because 1 < 1 is false.
    return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
  }
  // Smallest rectangle holding both.
  Rect unionWith(const Rect& r) const;
};

// Opaque colour with 8 bits per channel, white unless set.
struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Adds an alpha to an opaque colour, leaving its channels unchanged.
  constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B&) const = default;
};

// Float channels where 1 is full intensity, as the opaque white default shows; nothing clamps
// them. Without constructors it stays an aggregate, filled in the order r, g, b, a.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
  // The defaults form the identity, which is why identity() can return an empty initialiser.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr Transform identity() { return {}; }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this applied after `inner`: (this * inner)(p) = this(inner(p)).
  Transform operator*(const Transform& inner) const {
    // Order matters: a shift by (10, 0) times a scale of 2 takes (1, 0) to (12, 0), while the
    // scale times the shift takes it to (22, 0).
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // Undoes this transform. A determinant of exactly 0 has no inverse and gives the identity, so a
  // caller that must tell the cases apart has to test for it first.
  Transform inverse() const;
  // Axis-aligned bounds of r after the transform.
  Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
