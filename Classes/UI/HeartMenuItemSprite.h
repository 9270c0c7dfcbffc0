// The heart button of the map's top bar: a sprite menu item that, while it exists, is the heart
// clock's view listener (its view update does nothing).
#pragma once

#include "Network/ManagerHeartDelegate.h"
#include "UI/MenuHandler.h"
#include "eng/menu_item_sprite.h"

class HeartMenuItemSprite : public eng::MenuItemSprite, private ManagerHeartDelegate {
 public:
  // Item of the images calling handler with itself on a tap; registers itself with the heart clock.
  static HeartMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                     MenuHandler handler = {});
  template <class T, class U>
  static HeartMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, T* target,
                                     void (U::*handler)(eng::Object*)) {
    return create(normal, selected, disabled, bindMenuHandler(target, handler));
  }
  template <class T, class U>
  static HeartMenuItemSprite* create(eng::Node* normal, eng::Node* selected, T* target,
                                     void (U::*handler)(eng::Object*)) {
    return create(normal, selected, nullptr, bindMenuHandler(target, handler));
  }

  // Becomes the heart clock's only view listener.
  HeartMenuItemSprite();
  // Clears the heart clock's listener when it is still this item.
  ~HeartMenuItemSprite() override;

  // Position = corner + half the content size (design points).
  void setPositionCenter(eng::Vec2 corner);
  // Does nothing.
  void updateData() {}
  // This item as the heart clock sees it.
  ManagerHeartDelegate* asHeartDelegate() { return this; }

 private:
  void updateView(ManagerHeart* manager) override;
};
