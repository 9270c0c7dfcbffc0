/*
 * Holds an item's call-back and its enabled and selected flags, and tests points against its
 * content box in the item's own space.
 */
#include "eng/menu_item.h"

#include "eng/ptr.h"

namespace eng {

MenuItem* MenuItem::create(Callback callback) { return createObject<MenuItem>(std::move(callback)); }

MenuItem::MenuItem() : enabled_(true), selected_(false) { setAnchorPoint({0.5f, 0.5f}); }
MenuItem::~MenuItem() = default;

bool MenuItem::init() { return init({}); }

bool MenuItem::init(Callback callback) {
  callback_ = std::move(callback);
  enabled_ = true;
  selected_ = false;
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may drop the last other reference to this item.
  Ptr<MenuItem> keep(this);
  // A call-back may replace itself: run a copy.
  Callback fn = callback_;
  fn(this);
}

Rect MenuItem::rect() const {
  Size s = contentSize();
  // With an anchor at (20, 10) points, position (100, 50) gives the corner (80, 40).
  Vec2 a = anchorPointInPoints();
  return Rect(position().x - a.x, position().y - a.y, s.width, s.height);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
  Size s = contentSize();
  // Converting the point instead of the box keeps the test right for a scaled or rotated item.
  return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

}  // namespace eng
