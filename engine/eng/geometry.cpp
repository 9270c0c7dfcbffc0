/*
 * Works out rectangle unions, inverse transforms and the bounds of transformed rectangles.
 */
#include "eng/geometry.h"

namespace eng {

Rect Rect::unionWith(const Rect& r) const {
  // An empty rectangle still counts: a default Rect joined with {5, 5, 1, 1} gives {0, 0, 6, 6}.
  float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
  float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::inverse() const {
  float det = a * d - b * c;
  if (det == 0) return identity();
  float inv = 1.0f / det;
  Transform t;
  // Scale (2, 4) with shift (6, 8) has det 8 and inverts to scale (0.5, 0.25) with shift (-3, -2).
  t.a = d * inv;
  t.b = -b * inv;
  t.c = -c * inv;
  t.d = a * inv;
  t.tx = (c * ty - d * tx) * inv;
  t.ty = (b * tx - a * ty) * inv;
  return t;
}

Rect Transform::applyToRect(const Rect& r) const {
  // All four corners are needed, since a rotation can move any of them to an extreme.
  Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
               apply({r.maxX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
