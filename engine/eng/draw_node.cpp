/*
 * Keeps a list of polygons, segments and dots and derives triangles, bounds and hit tests from it.
 * The shape methods only append; the queries walk the list afresh on each call, so adding a shape
 * leaves no cached result to refresh. draw takes the triangles, applies the node's transform, tint
 * and opacity, and sends them in one batch. A polygon stores its full border width as radius and
 * halves it at each use, while segments and dots store a true radius.
 */
#include "eng/draw_node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "eng/renderer.h"

namespace eng {

namespace {

// Sides of the polygon a dot is drawn as.
constexpr int kDotSides = 32;

// Projects p onto the line through a and b and clamps t to the segment, so past an end the
// distance is to that end: for (0,0)-(10,0) and p (13,4), t is 1 and the distance 5. Coinciding
// ends take t = 0, which avoids a division by zero.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return p.distance(a + ab * t);
}

// Even-odd rule; the edges count as inside.
bool insidePolygon(Vec2 p, const std::vector<Vec2>& corners) {
  constexpr float kOnEdge = 1e-4f;
  // Tested first, because the crossing count below can go either way for a point exactly on an
  // edge.
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]) <= kOnEdge) return true;
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    Vec2 a = corners[i], b = corners[j];
    // Flips for each edge crossed by a ray from p toward larger x. The first test requires the
    // ends to lie on different sides of p.y, so the divisor b.y - a.y is never zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The four corners of a segment's rectangle: 2 x radius wide, reaching radius past both ends so
// that the borders of a polygon meet at its corners.
std::array<Vec2, 4> segmentCorners(Vec2 a, Vec2 b, float radius) {
  Vec2 d = b - a;
  float len = d.length();
  // A segment of no length has no direction, so the x axis stands in and the result is a square
  // with sides of 2 x radius.
  Vec2 along = len > 0 ? d * (radius / len) : Vec2(radius, 0);
  Vec2 across(-along.y, along.x);
  Vec2 s = a - along, e = b + along;
  return {s - across, e - across, e + across, s + across};
}

// Each channel is rounded to 0..255 and then scaled as an int, since the product would not fit a
// byte: alpha 0.5 becomes 128, and at opacity 128 ends as 64.
Color4B toBytes(Color4F c, Color3B tint, std::uint8_t opacity) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {static_cast<std::uint8_t>(b(c.r) * tint.r / 255), static_cast<std::uint8_t>(b(c.g) * tint.g / 255),
          static_cast<std::uint8_t>(b(c.b) * tint.b / 255), static_cast<std::uint8_t>(b(c.a) * opacity / 255)};
}

void addQuad(std::vector<DrawNode::Vertex>& out, const std::array<Vec2, 4>& q, Color4F c) {
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({q[static_cast<std::size_t>(i)], c});
}

}  // namespace

DrawNode* DrawNode::create() { return createObject<DrawNode>(); }

DrawNode::DrawNode() = default;

void DrawNode::drawPolygon(const std::vector<Vec2>& corners, Color4F fill, float borderWidth, Color4F border) {
  if (corners.size() < 3) return;
  shapes_.push_back({Shape::Kind::Polygon, corners, std::max(borderWidth, 0.0f), fill, border});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
  drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color, 0, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color) {
  Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  // Radius 0.5 makes an outline one unit wide centred on the edges: a rectangle from (0,0) to
  // (10,10) covers -0.5 to 10.5 on both axes.
  for (int i = 0; i < 4; ++i) drawSegment(corners[i], corners[(i + 1) % 4], 0.5f, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
  shapes_.push_back({Shape::Kind::Segment, {from, to}, std::max(radius, 0.0f), color, color});
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
  shapes_.push_back({Shape::Kind::Dot, {centre}, std::max(radius, 0.0f), color, color});
}

Rect DrawNode::bounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Shape& s : shapes_) {
    float grow = s.kind == Shape::Kind::Polygon ? s.radius / 2 : s.radius;
    for (Vec2 p : s.points) {
      // The first point seeds all four limits; starting from zero would stretch the box to the
      // origin for shapes that lie away from it.
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x - grow);
      y0 = std::min(y0, p.y - grow);
      x1 = std::max(x1, p.x + grow);
      y1 = std::max(y1, p.y + grow);
    }
  }
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool DrawNode::containsPoint(Vec2 p) const {
  for (const Shape& s : shapes_) {
    switch (s.kind) {
      case Shape::Kind::Polygon: {
        if (insidePolygon(p, s.points)) return true;
        // Half the border lies outside the corners' outline and counts as a hit: with a width of
        // 4, points up to 2 from an edge are inside.
        if (s.radius > 0)
          for (std::size_t i = 0; i < s.points.size(); ++i)
            if (distanceToSegment(p, s.points[i], s.points[(i + 1) % s.points.size()]) <= s.radius / 2) return true;
        break;
      }
      case Shape::Kind::Segment: {
        // Uses the same rectangle that triangles() builds, so the hit area includes the ends that
        // reach past both points.
        auto q = segmentCorners(s.points[0], s.points[1], s.radius);
        if (insidePolygon(p, {q.begin(), q.end()})) return true;
        break;
      }
      case Shape::Kind::Dot:
        if (p.distance(s.points[0]) <= s.radius) return true;
        break;
    }
  }
  return false;
}

std::vector<DrawNode::Vertex> DrawNode::triangles() const {
  std::vector<Vertex> out;
  for (const Shape& s : shapes_) {
    switch (s.kind) {
      case Shape::Kind::Polygon:
        // A fan from the first corner: n corners give n - 2 triangles, so four corners give 0-1-2
        // and 0-2-3.
        for (std::size_t i = 1; i + 1 < s.points.size(); ++i) {
          out.push_back({s.points[0], s.fill});
          out.push_back({s.points[i], s.fill});
          out.push_back({s.points[i + 1], s.fill});
        }
        // The border is added after the fill, so it comes later in the drawing order.
        if (s.radius > 0)
          for (std::size_t i = 0; i < s.points.size(); ++i)
            addQuad(out, segmentCorners(s.points[i], s.points[(i + 1) % s.points.size()], s.radius / 2), s.border);
        break;
      case Shape::Kind::Segment:
        addQuad(out, segmentCorners(s.points[0], s.points[1], s.radius), s.fill);
        break;
      case Shape::Kind::Dot:
        for (int i = 0; i < kDotSides; ++i) {
          float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDotSides;
          // Computed by the same formula as the next slice's a0, so neighbouring slices share
          // their rim point and leave no gap.
          float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kDotSides;
          Vec2 c = s.points[0];
          out.push_back({c, s.fill});
          out.push_back({c + Vec2(std::cos(a0), std::sin(a0)) * s.radius, s.fill});
          out.push_back({c + Vec2(std::cos(a1), std::sin(a1)) * s.radius, s.fill});
        }
        break;
    }
  }
  return out;
}

void DrawNode::draw(Renderer& renderer, const Transform& world) {
  std::vector<Vertex> corners = triangles();
  if (corners.empty()) return;
  const Color3B tint = displayedColor();
  const std::uint8_t opacity = displayedOpacity();
  std::vector<Quad> quads;
  quads.reserve(corners.size() / 3);
  // Each shape adds whole triangles, so stepping by three never mixes corners of two shapes; a
  // segment's 6 corners become 2 quads.
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    QuadVertex v[3];
    for (std::size_t k = 0; k < 3; ++k)
      v[k] = {world.apply(corners[i + k].position), 0, 0, toBytes(corners[i + k].color, tint, opacity)};
    // A triangle as a quad whose fourth corner repeats the third: its second triangle is empty.
    quads.push_back({v[0], v[1], v[2], v[2]});
  }
  renderer.drawQuads(0, quads.data(), quads.size(), BlendFunc::alphaPremultiplied());
}

}  // namespace eng
