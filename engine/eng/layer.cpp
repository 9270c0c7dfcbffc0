/*
 * Sizes layers to the director's visible area and paints colour layers as one solid rectangle. The
 * ColorLayer init overloads end in the one that takes a size, which splits the colour into node
 * colour and opacity; draw joins the displayed values of both again at the current content size.
 */
#include "eng/layer.h"

#include "eng/director.h"
#include "eng/renderer.h"

namespace eng {

Layer* Layer::create() { return createObject<Layer>(); }

Layer::Layer() {
  setIgnoreAnchorForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
  // Read once, at init: a later change of the visible size does not reach the layer through this
  // code.
  setContentSize(Director::instance().visibleSize());
  return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
  auto* l = new ColorLayer();
  if (!l->init(color)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
  auto* l = new ColorLayer();
  if (!l->init(color, width, height)) {
    delete l;
    return nullptr;
  }
  l->autorelease();
  return l;
}

bool ColorLayer::init() { return init(Color4B(0, 0, 0, 0)); }

bool ColorLayer::init(Color4B color) {
  Size s = Director::instance().visibleSize();
  return init(color, s.width, s.height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
  setContentSize({width, height});
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& world) {
  Size s = contentSize();
  renderer.drawSolidRect(world, {0, 0, s.width, s.height}, Color4B(displayedColor(), displayedOpacity()));
}

}  // namespace eng
