// A node of drawn shapes: polygons, segments, dots and rectangles, kept as geometry (the stencils
// of clipping nodes are made of them).
#pragma once

#include <vector>

#include "eng/node.h"

namespace eng {

// Shapes are in node space (design points), drawn in the order they were added.
class DrawNode : public Node {
 public:
  struct Shape {
    enum class Kind { Polygon, Segment, Dot };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners, the two ends of a segment, the centre of a dot
    float radius = 0;          // half the width of a segment, the radius of a dot, the polygon's border width
    Color4F fill;              // polygon fill, segment and dot colour
    Color4F border;            // polygon border
  };
  // A corner of a drawn triangle.
  struct Vertex {
    Vec2 position;  // node space
    Color4F color;  // straight alpha
  };

  static DrawNode* create();
  DrawNode();
  bool init() override { return true; }

  // A filled polygon (convex; corners in order) with a border of borderWidth points (0: none)
  // centred on its edges.
  void drawPolygon(const std::vector<Vec2>& corners, Color4F fill, float borderWidth, Color4F border);
  // A filled axis-aligned rectangle between two opposite corners.
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  // The outline of that rectangle, one point wide.
  void drawRect(Vec2 origin, Vec2 destination, Color4F color);
  // A line from `from` to `to`, 2 x radius points wide, its square ends reaching radius past them.
  void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
  // A filled disc.
  void drawDot(Vec2 centre, float radius, Color4F color);
  // Drops every shape.
  void clear() { shapes_.clear(); }
  const std::vector<Shape>& shapes() const { return shapes_; }

  // Smallest rectangle holding every shape (borders and widths included); empty without shapes.
  Rect bounds() const;
  // True when the node-space point lies on a shape (fill, border, segment or dot), whatever its
  // colour and alpha.
  bool containsPoint(Vec2 local) const;
  // Every shape as triangles (three vertices each), in drawing order.
  std::vector<Vertex> triangles() const;

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  std::vector<Shape> shapes_;
};

}  // namespace eng
