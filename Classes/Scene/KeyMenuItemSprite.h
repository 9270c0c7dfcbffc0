// A key gate button of the world map: three rings that turn once the gate is open, and a wagging
// finger while the gate can be opened.
#pragma once

#include "UI/MenuHandler.h"
#include "eng/menu_item_sprite.h"

namespace eng {
class Sprite;
}  // namespace eng

class KeyMenuItemSprite : public eng::MenuItemSprite {
 public:
  // Tag of each ring's turn: a ring already turning is not started again.
  static constexpr int kRingTurnTag = 1;

  // A new button whose tap calls handler with itself.
  static KeyMenuItemSprite* create(MenuHandler handler);
  template <class T, class U>
  static KeyMenuItemSprite* create(T* target, void (U::*handler)(eng::Object*)) {
    return create(bindMenuHandler(target, handler));
  }

  KeyMenuItemSprite();
  // Stops every action of the item.
  ~KeyMenuItemSprite() override;
  // The gate image as normal, selected and disabled image; the rings and the finger, hidden.
  bool init() override;

  // Places the button so that its lower-left corner lands on corner.
  void setPositionCenter(eng::Vec2 corner);
  // An open gate shows its rings turning; a closed one changes nothing.
  void setKeyCount(bool open);
  // The rings turn (each one only if it is not turning yet) and the finger hides.
  void actionKey();
  // Shows or hides the finger.
  void showGuide(bool show);
  // The last gate's image "game_map_effect_100_001.png" in all three states.
  void setKeyLast();

  eng::Sprite* getRing(int i) const { return rings[i]; }
  eng::Sprite* getFinger() const { return finger; }

 private:
  void setImages(const char* frame);

  eng::Sprite* rings[3];
  eng::Sprite* finger;
};
