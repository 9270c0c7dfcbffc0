/*
 * Holds a list of sub-items and makes the one at index_ its child, so a change of selection swaps
 * children and takes over the new one's size. Activation moves the index before the base class
 * fires the call-back, which therefore sees the new selection.
 */
#include "eng/menu_item_toggle.h"

namespace eng {

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Callback callback) {
  return createObject<MenuItemToggle>(items, std::move(callback));
}

MenuItemToggle::MenuItemToggle() : index_(0) {}
MenuItemToggle::~MenuItemToggle() = default;

bool MenuItemToggle::init(const std::vector<MenuItem*>& items, Callback callback) {
  if (!MenuItem::init(std::move(callback))) return false;
  for (MenuItem* item : items)
    if (item) items_.emplace_back(item);
  // An index equal to the count gets setSelectedIndex(0) past its same-index test; with no items
  // the range test stops it.
  index_ = items_.size();  // nothing shown yet
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  items_.emplace_back(item);
  if (items_.size() == 1) {
    // One past the sole item, so that index 0 counts as a change and the item is shown.
    index_ = 1;
    setSelectedIndex(0);
  }
}

MenuItem* MenuItemToggle::selectedItem() const { return index_ < items_.size() ? items_[index_].get() : nullptr; }

void MenuItemToggle::setSelectedIndex(std::size_t index) {
  if (index >= items_.size() || index == index_) return;
  // No cleanup, and items_ still holds it, so the sub-item can be shown again later.
  if (MenuItem* old = selectedItem(); old && old->parent() == this) removeChild(old, false);
  index_ = index;
  MenuItem* item = items_[index_].get();
  if (item->parent() != this) {
    item->removeFromParent(false);
    addChild(item);
  }
  Size s = item->contentSize();
  setContentSize(s);
  // Puts the sub-item's lower-left corner on this item's origin: 80 by 40 with a centre anchor
  // goes to (40, 20).
  item->setPosition(s.width * item->anchorPoint().x, s.height * item->anchorPoint().y);
}

void MenuItemToggle::activate() {
  if (!isEnabled()) return;
  // Wraps round: with three sub-items, index 2 goes to 3 % 3 = 0. The empty test also guards the
  // division.
  if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (const Ptr<MenuItem>& item : items_) item->setEnabled(enabled);
}

}  // namespace eng
