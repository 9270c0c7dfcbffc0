/*
 * Limits where a node's children count as shown by means of a second node, the stencil, which is
 * held beside the child list. Because the stencil is no child, the node forwards enter, exit,
 * transition and cleanup events to it by hand. showsWorldPoint answers whether a world point
 * passes the stencil, while visit draws the children unclipped.
 */
#include "eng/widgets/clipping_node.h"

#include "eng/widgets/draw_node.h"

namespace eng {

ClippingNode* ClippingNode::create(Node* stencil) {
  return createObject<ClippingNode>(stencil);
}

ClippingNode::ClippingNode() : inverted_(false), alphaThreshold_(1) {}

ClippingNode::~ClippingNode() {
  // Covers a stencil still running when its owner goes, so that it gets its exit event.
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  // The local reference keeps the old stencil alive through its onExit.
  Ptr<Node> old = std::move(stencil_);
  if (old && old->isRunning()) old->onExit();
  stencil_ = stencil;
  // A stencil set on a running node has missed both enter events, so they are replayed here in
  // their usual order.
  if (stencil_ && isRunning() && !stencil_->isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

bool ClippingNode::showsWorldPoint(Vec2 world) const {
  if (!stencil_) return true;
  // The stencil is drawn as if it were a child of this node.
  Transform stencilToWorld = nodeToWorldTransform() * stencil_->nodeToParentTransform();
  // The point is taken into the stencil's own space, so its position, scale and rotation count.
  Vec2 local = stencilToWorld.inverse().apply(world);
  bool inside = false;
  if (const auto* shapes = dynamic_cast<const DrawNode*>(stencil_.get()))
    inside = shapes->containsPoint(local);
  else
    inside = Rect(Vec2(), stencil_->contentSize()).containsPoint(local);
  // With inverted_ set, a point inside gives false and one outside gives true.
  return inside != inverted_;
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  // The stencil leaves before the node, the reverse of onEnter.
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parent) {
  // The GL renderer masks the children with the stencil's shapes through the stencil buffer; until
  // it offers that, the children draw unclipped.
  Node::visit(renderer, parent);
}

}  // namespace eng
