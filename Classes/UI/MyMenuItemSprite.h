// The game's button: a sprite menu item placed by its lower-left corner, with an optional
// breathing animation (x 1.1 then y 1.1, 0.4 s each, for ever).
#pragma once

#include "UI/MenuHandler.h"
#include "eng/menu_item_sprite.h"

class MyMenuItemSprite : public eng::MenuItemSprite {
 public:
  // Item of the images (selected and disabled may be null) calling handler with itself on a tap;
  // returned whatever the engine item's initialisation says.
  static MyMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                  MenuHandler handler = {});
  template <class T, class U>
  static MyMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, T* target,
                                  void (U::*handler)(eng::Object*)) {
    return create(normal, selected, disabled, bindMenuHandler(target, handler));
  }
  template <class T, class U>
  static MyMenuItemSprite* create(eng::Node* normal, eng::Node* selected, T* target, void (U::*handler)(eng::Object*)) {
    return create(normal, selected, nullptr, bindMenuHandler(target, handler));
  }

  MyMenuItemSprite();
  // Stops every action on the item.
  ~MyMenuItemSprite() override;

  // Position = corner + half the content size: with the centre anchor the lower-left corner lands
  // on corner (design points).
  void setPositionCenter(eng::Vec2 corner);
  // Sets both breathing flags, then applies them.
  void setAni(bool on);
  void setAni(bool whenNormal, bool whenSelected);
  // Applies the flag of the current state: breathes or stands still.
  void onAni();
  void startAni();
  // Stops every action on the item and sets its scale to 1.0.
  void stopAni();
  // The breathing cycle as an action.
  void actionNormal();
  // Does nothing.
  void actionTouch() {}

 private:
  bool aniNormal;
  bool aniSelected;
};
