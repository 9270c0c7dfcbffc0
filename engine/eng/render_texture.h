// An offscreen picture that nodes are drawn into, shown by a sprite of its texture.
#pragma once

#include <cstdint>

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class Sprite;
class Texture;

// Drawing happens between begin() and end() with drawNode(). Row 0 of the texture is the bottom
// of the picture, so a sprite of it shows it upright when flipped vertically. Without a GL
// renderer (logic tests) the picture keeps its size and texture, and drawing into it does nothing.
class RenderTexture : public Node {
 public:
  // Autoreleased transparent target of width x height pixels (one point each; a size below 1 is
  // taken as 1, with one log line).
  static RenderTexture* create(int width, int height);
  RenderTexture();
  ~RenderTexture() override;
  bool init() override { return init(1, 1); }
  bool init(int width, int height);

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  // Texture of the picture (GL name 0 while there are no pixels).
  Texture* texture() const { return texture_.get(); }
  // Sprite of the picture, flipped vertically so that it shows upright; a child of this node,
  // anchor (0, 0) at (0, 0).
  Sprite* sprite() const { return sprite_.get(); }

  // Starts drawing into the picture, keeping what it holds.
  void begin();
  // Starts drawing after clearing the picture to a straight colour (0..1 each).
  void beginWithClear(float r, float g, float b, float a);
  // Draws node and its children at the node's own place in the picture (pixels from its
  // lower-left corner). Only between begin() and end().
  void drawNode(Node* node);
  // Ends drawing; the renderer goes back to its previous target.
  void end();
  // Clears the picture to a straight colour (0..1 each); also outside begin() and end().
  void clear(float r, float g, float b, float a);
  // True between begin() and end().
  bool isDrawing() const { return drawing_; }

 private:
  // Clears the bound target (premultiplied).
  static void clearBound(float r, float g, float b, float a);
  // The framebuffer and its depth and stencil buffer for the texture's GL name (again after a lost
  // context: the picture then starts out transparent).
  void makeFramebuffer();

  Ptr<Texture> texture_;
  Ptr<Sprite> sprite_;
  unsigned framebuffer_;   // GL framebuffer of the texture, 0 without a GL renderer
  unsigned depthStencil_;  // its depth and stencil buffer
  std::uint64_t context_;  // glContextGeneration() they were made in
  int width_;
  int height_;
  bool drawing_;
  bool pushed_;  // the renderer draws into this target now
};

}  // namespace eng
