// Layers: full-screen nodes placed by their lower-left corner.
#pragma once

#include "eng/node.h"

namespace eng {

// A node the size of the visible area, placed by its lower-left corner whatever its anchor, scaled
// and rotated about its anchor (centre by default).
class Layer : public Node {
 public:
  static Layer* create();
  Layer();
  bool init() override;
};

// A layer filled with one colour.
class ColorLayer : public Layer {
 public:
  // Colour layer of the visible size.
  static ColorLayer* create(Color4B color);
  static ColorLayer* create(Color4B color, float width, float height);
  bool init() override;
  bool init(Color4B color);
  bool init(Color4B color, float width, float height);
  void draw(Renderer& renderer, const Transform& world) override;
};

}  // namespace eng
