/*
 * Software drawing on a plain RGBA byte buffer, four bytes a pixel with straight alpha. drawShape
 * measures how deep each pixel centre lies inside an outline and hands colour and coverage to
 * blend, which composites them over what is there. paste copies pixels without blending. Both
 * blend and paste clip to the canvas, so callers may pass positions partly or wholly outside it.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Below 1 the channel is multiplied, above 1 it moves towards 255, and alpha stays. 200 becomes
// 110 at 0.55 and 227 at 1.5; from 2 upwards the result is white.
Rgba shade(Rgba c, double factor) {
  auto ch = [&](std::uint8_t v) {
    double t = factor < 1 ? v * factor : v + (255 - v) * (factor - 1);
    return static_cast<std::uint8_t>(std::clamp(t, 0.0, 255.0));
  };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

void Canvas::blend(int x, int y, Rgba colour, int coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // Coverage scales the colour's own alpha: alpha 255 at coverage 128 gives about 0.5.
  double a = colour.a / 255.0 * std::min(coverage, 255) / 255.0;
  double da = p[3] / 255.0;
  double oa = a + da * (1 - a);
  // With both source and target clear there is nothing to mix, and mix would divide by zero.
  if (oa <= 0) return;
  auto mix = [&](std::uint8_t src, std::uint8_t dst) {
    return static_cast<std::uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
  };
  p[0] = mix(colour.r, p[0]);
  p[1] = mix(colour.g, p[1]);
  p[2] = mix(colour.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

void Canvas::paste(const Canvas& from, int x, int y) {
  for (int row = 0; row < from.height_; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    for (int col = 0; col < from.width_; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= width_) continue;
      const std::uint8_t* s = &from.pixels_[(static_cast<std::size_t>(row) * from.width_ + col) * 4];
      // All four bytes are replaced, so clear source pixels erase what was below them.
      std::copy(s, s + 4, &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4]);
    }
  }
}

void Canvas::drawShape(int x, int y, int w, int h, Shape shape, Rgba fill) {
  // A sixteenth of the shorter side, held to 1 to 3 pixels: a 32 pixel box gets 2.
  const int border = std::clamp(std::min(w, h) / 16, 1, 3);
  const Rgba edge = shade(fill, 0.55);
  // Distance of a pixel centre inside the shape's outline (negative outside), in pixels.
  const double cx = w / 2.0, cy = h / 2.0;
  const double radius = shape == Shape::Round ? std::min(std::min(w, h) * 0.2, 24.0) : 0;
  auto inside = [&](double px, double py) {
    if (shape == Shape::Circle) {
      // An ellipse filling the box, measured along the smaller half-axis.
      double rx = w / 2.0, ry = h / 2.0;
      double nx = (px - cx) / rx, ny = (py - cy) / ry;
      return (1 - std::sqrt(nx * nx + ny * ny)) * std::min(rx, ry);
    }
    double dx = std::min(px, w - px), dy = std::min(py, h - py);
    // Only the corner squares need the distance to the corner's arc; elsewhere the nearest
    // straight edge decides.
    if (radius > 0 && dx < radius && dy < radius) {
      double ex = radius - dx, ey = radius - dy;
      return radius - std::sqrt(ex * ex + ey * ey);
    }
    return std::min(dx, dy);
  };
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      double d = inside(col + 0.5, row + 0.5);
      if (d <= 0) continue;
      // A depth under one pixel becomes partial coverage, which smooths the outline: 0.5 gives
      // 127.
      int cover = static_cast<int>(std::min(1.0, d) * 255);
      blend(x + col, y + row, d > border ? fill : edge, cover);
    }
  }
}

}  // namespace artgen
