#include "eng/clipping_node.h"

#include "eng/renderer.h"

namespace eng {

ClippingNode* ClippingNode::create() {
  return createObject<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
  return createObject<ClippingNode>(stencil);
}

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil_ == stencil) return;
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  stencil_ = stencil;
  if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parent) {
  if (!isVisible()) return;
  if (!stencil_ || !stencil_->isVisible()) {
    Node::visit(renderer, parent);
    return;
  }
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
