// Test kit: the node tree searched by what it shows (sprite frame names, label texts).
#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace eng::testkit {

// Sprites under root (root included, depth first) showing the frame registered under frameName.
std::vector<Sprite*> findBySpriteFrameName(Node* root, const std::string& frameName);
// First such sprite, or null.
Sprite* findSpriteByFrameName(Node* root, const std::string& frameName);
// Text labels and bitmap-font labels under root (root included) whose text is exactly text.
std::vector<Node*> findByLabelText(Node* root, const std::string& text);
// First such label, or null.
Node* findLabelByText(Node* root, const std::string& text);
// Text of a TextLabel or BitmapLabel; empty for any other node.
std::string labelText(const Node* node);

}  // namespace eng::testkit
