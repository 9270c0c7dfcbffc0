/*
 * Searches a node tree through the kit's findAll() with predicates that test a node's dynamic type
 * and what it shows. The single-result functions run the full search and take its first match.
 */
#include "eng/testkit/node_search.h"

#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/testkit/test_kit.h"
#include "eng/text_label.h"

namespace eng::testkit {

std::vector<Sprite*> findBySpriteFrameName(Node* root, const std::string& frameName) {
  std::vector<Sprite*> out;
  for (Node* n : findAll(root, [&](Node* node) {
         auto* s = dynamic_cast<Sprite*>(node);
         // An empty name matches nothing, so sprites without a frame name are not returned for it.
         return s && !frameName.empty() && s->frameName() == frameName;
       }))
    out.push_back(static_cast<Sprite*>(n));
  return out;
}

Sprite* findSpriteByFrameName(Node* root, const std::string& frameName) {
  std::vector<Sprite*> found = findBySpriteFrameName(root, frameName);
  return found.empty() ? nullptr : found.front();
}

std::string labelText(const Node* node) {
  if (const auto* t = dynamic_cast<const TextLabel*>(node)) return t->text();
  if (const auto* b = dynamic_cast<const BitmapLabel*>(node)) return b->text();
  return {};
}

std::vector<Node*> findByLabelText(Node* root, const std::string& text) {
  return findAll(root, [&](Node* node) {
    // The type is checked too, because labelText() gives an empty text for other nodes and a
    // search for "" would match them.
    return (dynamic_cast<TextLabel*>(node) || dynamic_cast<BitmapLabel*>(node)) && labelText(node) == text;
  });
}

Node* findLabelByText(Node* root, const std::string& text) {
  std::vector<Node*> found = findByLabelText(root, text);
  return found.empty() ? nullptr : found.front();
}

}  // namespace eng::testkit
