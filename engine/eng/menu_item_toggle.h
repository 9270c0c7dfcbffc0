// A menu item that cycles through sub-items, showing the selected one.
#pragma once

#include <vector>

#include "eng/menu_item.h"
#include "eng/ptr.h"

namespace eng {

class MenuItemToggle : public MenuItem {
 public:
  // Toggle over items (null entries are skipped); index 0 is shown first.
  static MenuItemToggle* create(const std::vector<MenuItem*>& items, Callback callback = {});
  MenuItemToggle();
  ~MenuItemToggle() override;
  bool init(const std::vector<MenuItem*>& items, Callback callback);

  void addSubItem(MenuItem* item);
  const std::vector<Ptr<MenuItem>>& subItems() const { return items_; }
  // Shows sub-item index (out of range: ignored); the content size becomes its size.
  void setSelectedIndex(std::size_t index);
  std::size_t selectedIndex() const { return index_; }
  // The sub-item shown, or null.
  MenuItem* selectedItem() const;

  // Advances to the next sub-item, then fires the call-back.
  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  std::vector<Ptr<MenuItem>> items_;
  std::size_t index_;
};

}  // namespace eng
