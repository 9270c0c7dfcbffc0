// An offscreen picture that nodes are drawn into, shown by a sprite of its texture.
#pragma once

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class Sprite;
class Texture;

// Drawing happens between begin() and end() with renderNode(). Without a renderer (headless
// runs) the target keeps its size and texture, and drawing into it does nothing.
class RenderTexture : public Node {
 public:
  // Autoreleased target of width x height pixels (each at least 1).
  static RenderTexture* create(int width, int height);
  RenderTexture();
  ~RenderTexture() override;
  bool init() override { return init(1, 1); }
  bool init(int width, int height);

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  // Texture of the picture (GL name 0 while there are no pixels).
  Texture* texture() const { return texture_.get(); }
  // Sprite showing the picture (a child of this node), anchor at its centre.
  Sprite* sprite() const { return sprite_; }

  // Starts drawing into the picture.
  void begin();
  // Draws node and its children into the picture, in the picture's space (pixels from its
  // lower-left corner). Only between begin() and end().
  void renderNode(Node* node);
  // Ends drawing; the picture keeps what was drawn.
  void end();
  // Fills the whole picture with colour (straight alpha); works outside begin() and end() too.
  void clear(Color4F color);
  // True between begin() and end().
  bool isDrawing() const { return drawing_; }

 private:
  int width_;
  int height_;
  bool drawing_;
  Ptr<Texture> texture_;
  Sprite* sprite_;  // child
};

}  // namespace eng
