// Drawing effects for sprites through shader programs: a screen-space cloud
// pattern, a blue-tinted grey, a luminance grey, and back to the plain program;
// and a sprite cut out by a mask's opaque pixels. Each needs a current GL
// context (a renderer); without one the node is left as it is.
#pragma once

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Shader {
 public:
  Shader() = delete;

  // The node (a sprite) is drawn as a fixed noise pattern of white and dark
  // patches.
  static void setCloud(eng::Node* node);
  // The node is drawn as a darkened grey tinted blue.
  static void addBlue(eng::Node* node);
  // The node is drawn in grey ("gray.vsh" and "gray.fsh").
  static void addGray(eng::Node* node);
  // The node is drawn with the plain textured program again.
  static void removeColor(eng::Node* node);
  // A new sprite of the mask's size and place showing texture's pixels where
  // mask is opaque.
  static eng::Sprite* maskedSpriteWithSprite(eng::Sprite* texture, eng::Sprite* mask);
};
