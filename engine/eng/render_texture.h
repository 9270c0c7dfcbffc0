// An offscreen picture nodes can be drawn into, and its texture. Row 0 of the texture is the
// bottom of the picture (a sprite of it shows it upright when flipped vertically).
#pragma once

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/sprite.h"
#include "eng/texture.h"

namespace eng {

class RenderTexture : public Node {
 public:
  // Transparent picture of width x height pixels (one point each). Without a GL renderer (logic
  // tests) it has its size and no pixels.
  static RenderTexture* create(int width, int height);
  RenderTexture();
  ~RenderTexture() override;
  bool init() override { return false; }
  bool init(int width, int height);

  // Starts drawing into the picture (keeping what it holds).
  void begin();
  // Starts drawing after clearing it to a straight colour (0..1).
  void beginWithClear(float r, float g, float b, float a);
  // Draws node and its children (at the node's own place in the picture). Between begin and end.
  void drawNode(Node* node);
  // Ends drawing; the renderer goes back to its previous target.
  void end();
  // Clears the picture to a straight colour (0..1).
  void clear(float r, float g, float b, float a);

  Texture* texture() const { return texture_.get(); }
  // A sprite of the picture, flipped vertically so that it shows upright; a child of this node.
  Sprite* sprite() const { return sprite_.get(); }

 private:
  Ptr<Texture> texture_;
  Ptr<Sprite> sprite_;
  unsigned framebuffer_;
  unsigned depthStencil_;
  int width_;
  int height_;
  bool drawing_;
};

}  // namespace eng
