#include "eng/draw_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

Color4B toBytes(Color4F c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Corners per circle.
constexpr int kDotSegments = 32;

}  // namespace

DrawNode* DrawNode::create() {
  return createObject<DrawNode>();
}

DrawNode::DrawNode() = default;

void DrawNode::triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
  triangles_.push_back({a, color});
  triangles_.push_back({b, color});
  triangles_.push_back({c, color});
}

void DrawNode::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color) {
  triangle(a, b, c, color);
  triangle(a, c, d, color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border) {
  if (points.size() < 3) return;
  const Color4B f = toBytes(fill);
  for (std::size_t i = 1; i + 1 < points.size(); ++i) triangle(points[0], points[i], points[i + 1], f);
  if (borderWidth <= 0) return;
  for (std::size_t i = 0; i < points.size(); ++i)
    drawSegment(points[i], points[(i + 1) % points.size()], borderWidth * 0.5f, border);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
  drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color, 0, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color) {
  const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  for (int i = 0; i < 4; ++i) drawSegment(corners[i], corners[(i + 1) % 4], 0.5f, color);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
  const Color4B c = toBytes(color);
  const float step = 2 * std::numbers::pi_v<float> / kDotSegments;
  for (int i = 0; i < kDotSegments; ++i) {
    Vec2 a = centre + Vec2(std::cos(step * i), std::sin(step * i)) * radius;
    Vec2 b = centre + Vec2(std::cos(step * (i + 1)), std::sin(step * (i + 1))) * radius;
    triangle(centre, a, b, c);
  }
}

void DrawNode::drawSegment(Vec2 a, Vec2 b, float radius, Color4F color) {
  Vec2 d = b - a;
  float length = d.length();
  if (length <= 0 || radius <= 0) return;
  // Extended by the radius at both ends, so that the borders of a polygon meet at its corners.
  Vec2 along = d * (radius / length);
  Vec2 across(-along.y, along.x);
  Vec2 s = a - along, e = b + along;
  quad(s - across, e - across, e + across, s + across, toBytes(color));
}

void DrawNode::draw(Renderer& renderer, const Transform& world) {
  if (triangles_.empty()) return;
  const std::uint8_t opacity = displayedOpacity();
  const Color3B tint = displayedColor();
  std::vector<Quad> quads;
  quads.reserve(triangles_.size() / 3);
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    QuadVertex v[3];
    for (int k = 0; k < 3; ++k) {
      Color4B c = triangles_[i + k].color;
      c.r = static_cast<std::uint8_t>(c.r * tint.r / 255);
      c.g = static_cast<std::uint8_t>(c.g * tint.g / 255);
      c.b = static_cast<std::uint8_t>(c.b * tint.b / 255);
      c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
      v[k] = {world.apply(triangles_[i + k].p), 0, 0, c};
    }
    // A triangle as a quad whose fourth corner repeats the third: the second triangle is empty.
    quads.push_back({v[0], v[1], v[2], v[2]});
  }
  renderer.drawQuads(0, quads.data(), quads.size(), BlendFunc::alphaPremultiplied());
}

}  // namespace eng
