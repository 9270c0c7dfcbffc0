// A tappable entry of a Menu: enabled flag, selected state and a call-back fired on release.
#pragma once

#include <functional>

#include "eng/node.h"

namespace eng {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Object* sender)>;
  // Item of no content that calls callback (which may be empty) when activated.
  static MenuItem* create(Callback callback = {});
  MenuItem();
  ~MenuItem() override;
  bool init() override;
  bool init(Callback callback);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // A disabled item takes no touches and does not fire.
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  // The finger is on the item.
  virtual void selected() { selected_ = true; }
  // The finger left the item, or was lifted.
  virtual void unselected() { selected_ = false; }
  // Fires the call-back with this item as sender (nothing when disabled). The item stays alive
  // for the call even when the call-back removes it.
  virtual void activate();
  // The item's rectangle in its parent's space (anchor applied, no scale).
  Rect rect() const;
  // True when the world point lies on the item's content (edges included).
  bool containsWorldPoint(Vec2 world) const;

 private:
  Callback callback_;
  bool enabled_;
  bool selected_;
};

}  // namespace eng
