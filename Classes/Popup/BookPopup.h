// The monster book: a horizontally scrolling grid of the 54 monster-book cells, three to a column,
// each locked until the player has killed that monster. Made anew at each opening; closing
// removes it.
#pragma once

#include "Popup/MonsterCellsPopup.h"

namespace eng {
class Menu;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;
class ScrollBar;

class BookPopup : public MonsterCellsPopup {
 public:
  // Monsters in the book, and the z of the popup on the map interface layer.
  static constexpr int kMonsters = 54;
  static constexpr int kZOrder = 20;

  // A new book (autoreleased); null when it cannot be made.
  static BookPopup* create();
  BookPopup();
  ~BookPopup() override;
  // The panel, the title, the 54 cells in their scroll view with its bar, and close.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // The click, then the book closes and goes.
  void onClose(eng::Object* sender);

  eng::TextLabel* getTitleLabel() const { return titleLabel; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 private:
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  eng::TextLabel* titleLabel;
  ScrollBar* scrollBar;
};
