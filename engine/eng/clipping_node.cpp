#include "eng/clipping_node.h"

#include "eng/draw_node.h"
#include "eng/log.h"
#include "eng/renderer.h"

namespace eng {

ClippingNode* ClippingNode::create(Node* stencil) { return createObject<ClippingNode>(stencil); }

ClippingNode::ClippingNode() : inverted_(false), reportedInverted_(false), alphaThreshold_(1) {}

ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  Ptr<Node> old = std::move(stencil_);
  if (old && old->isRunning()) old->onExit();
  stencil_ = stencil;
  if (stencil_ && isRunning() && !stencil_->isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

bool ClippingNode::showsWorldPoint(Vec2 world) const {
  if (!stencil_) return true;
  // The stencil is drawn as if it were a child of this node.
  Transform stencilToWorld = nodeToWorldTransform() * stencil_->nodeToParentTransform();
  Vec2 local = stencilToWorld.inverse().apply(world);
  bool inside = false;
  if (const auto* shapes = dynamic_cast<const DrawNode*>(stencil_.get()))
    inside = shapes->containsPoint(local);
  else
    inside = Rect(Vec2(), stencil_->contentSize()).containsPoint(local);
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
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parent) {
  if (!isVisible()) return;
  if (!stencil_ || !stencil_->isVisible()) {
    Node::visit(renderer, parent);
    return;
  }
  if (inverted_) {
    // The renderer's stencil counts nested clips inward only; an inverted clip draws its children
    // unclipped (and says so once) rather than hide what should show.
    if (!reportedInverted_) log("ClippingNode: inverted clipping is not drawn; children drawn unclipped");
    reportedInverted_ = true;
    Node::visit(renderer, parent);
    return;
  }
  // The shape raises the stencil, the children draw inside it, the shape drawn again lowers it.
  const Transform world = parent * nodeToParentTransform();
  renderer.beginClipShape();
  stencil_->visit(renderer, world);
  renderer.beginClipped();
  Node::visit(renderer, parent);
  renderer.endClipped();
  stencil_->visit(renderer, world);
  renderer.endClip();
}

}  // namespace eng
