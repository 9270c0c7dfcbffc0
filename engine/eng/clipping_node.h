// A node whose children show only inside the shape of its stencil node (a drawn shape: its
// geometry clips, whatever its colour or alpha). The stencil is drawn in the clipping node's
// space and never shows.
#pragma once

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class ClippingNode : public Node {
 public:
  // Clipping node without a stencil (its children show unclipped until one is set).
  static ClippingNode* create();
  // Clipping node clipping to stencil.
  static ClippingNode* create(Node* stencil);
  ClippingNode();
  ~ClippingNode() override;
  bool init() override { return true; }
  bool init(Node* stencil);

  // The shape node (retained; it enters and exits with the clipping node).
  void setStencil(Node* stencil);
  Node* stencil() const { return stencil_.get(); }

  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const Transform& parent) override;

 private:
  Ptr<Node> stencil_;
};

}  // namespace eng
