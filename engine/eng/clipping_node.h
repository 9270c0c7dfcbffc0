// A node whose children show only where its stencil (a drawn shape) is, or only where it is not.
#pragma once

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

// The stencil is drawn in the clipping node's space but is no child of it: it enters, leaves and
// is cleaned up with the clipping node. The stencil's geometry decides, not its colours: a shape
// filled with transparent black clips like an opaque one. Without a stencil nothing is clipped.
class ClippingNode : public Node {
 public:
  // Autoreleased clipping node over stencil (may be null).
  static ClippingNode* create(Node* stencil = nullptr);
  ClippingNode();
  ~ClippingNode() override;
  bool init() override { return init(nullptr); }
  bool init(Node* stencil);

  void setStencil(Node* stencil);
  Node* stencil() const { return stencil_.get(); }
  // Inverted: the children show outside the stencil (logic only: the GL renderer draws an
  // inverted clip's children unclipped).
  void setInverted(bool on) { inverted_ = on; }
  bool isInverted() const { return inverted_; }
  // Kept for the callers that set it; stencils are geometry, so it changes nothing.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float alphaThreshold() const { return alphaThreshold_; }

  // True when a child drawn at the world point would show. A stencil that is a DrawNode counts
  // its shapes; any other node its content rectangle.
  bool showsWorldPoint(Vec2 world) const;

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const Transform& parent) override;

 private:
  Ptr<Node> stencil_;
  bool inverted_;
  bool reportedInverted_;
  float alphaThreshold_;
};

}  // namespace eng
