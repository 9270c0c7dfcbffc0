// A node of drawn shapes: polygons with borders, rectangles, dots and segments, in its own space.
#pragma once

#include <vector>

#include "eng/node.h"
#include "eng/renderer.h"

namespace eng {

class DrawNode : public Node {
 public:
  static DrawNode* create();
  DrawNode();
  bool init() override { return true; }

  // A convex polygon (points in order, design points) filled with fill, with a border of
  // borderWidth points (0: none) centred on its edges.
  void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
  // A filled axis-aligned rectangle between two corners.
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  // The outline of a rectangle, 1 point wide.
  void drawRect(Vec2 origin, Vec2 destination, Color4F color);
  // A filled circle of radius points.
  void drawDot(Vec2 centre, float radius, Color4F color);
  // A line from a to b, 2 * radius points wide.
  void drawSegment(Vec2 a, Vec2 b, float radius, Color4F color);
  // Forgets every shape.
  void clear() { triangles_.clear(); }
  // Triangles drawn so far (three corners each).
  std::size_t triangleCount() const { return triangles_.size() / 3; }

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  void triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color);

  struct Corner {
    Vec2 p;
    Color4B color;
  };
  std::vector<Corner> triangles_;
};

}  // namespace eng
