// A layer of menu items that takes touches on them: the item under the finger is selected, and
// it fires when the finger is lifted over it. Inside a scroll view a drag hands the touch over to
// the view, so that the content scrolls from a finger that came down on an item.
#pragma once

#include <vector>

#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {

class MenuItem;
class ScrollView;
class Touch;
class TouchOneByOneListener;

class Menu : public Layer {
 public:
  // Design points a touch may travel from where it began before a menu inside a scroll view hands
  // it to the view: the item is unselected without firing and the drag scrolls the view.
  static constexpr float kHandOverDistance = 10.0f;

  // Menu of items (null entries are skipped), at (0, 0), the size of the visible area.
  static Menu* create(const std::vector<MenuItem*>& items = {});
  Menu();
  ~Menu() override;
  bool init() override;
  bool init(const std::vector<MenuItem*>& items);

  // A disabled menu takes no touches.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The item the current touch is on, or null.
  MenuItem* selectedItem() const { return selected_.get(); }
  // Visible, enabled item child whose content holds the world point, topmost first; or null.
  MenuItem* itemAt(Vec2 world) const;

  // Registers the menu's swallowing touch listener (scene-graph order).
  void onEnter() override;
  // Removes it; a touch in progress is dropped without firing.
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled(Touch* touch);
  void dropTouch();
  // The nearest scroll view among the menu's ancestors, or null.
  ScrollView* enclosingScrollView() const;

  bool enabled_;
  int touchId_;  // id of the touch being tracked, -1 for none
  Ptr<MenuItem> selected_;
  Ptr<TouchOneByOneListener> listener_;
};

}  // namespace eng
