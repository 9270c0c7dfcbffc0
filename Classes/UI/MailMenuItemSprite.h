// A mail button of the same kind for the mail box; it registers nowhere. Nothing makes one.
#pragma once

#include "Network/ManagerMailDelegate.h"
#include "UI/MenuHandler.h"
#include "eng/menu_item_sprite.h"

class MailMenuItemSprite : public eng::MenuItemSprite, private ManagerMailDelegate {
 public:
  static MailMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                    MenuHandler handler = {});
  template <class T, class U>
  static MailMenuItemSprite* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, T* target,
                                    void (U::*handler)(eng::Object*)) {
    return create(normal, selected, disabled, bindMenuHandler(target, handler));
  }
  template <class T, class U>
  static MailMenuItemSprite* create(eng::Node* normal, eng::Node* selected, T* target,
                                    void (U::*handler)(eng::Object*)) {
    return create(normal, selected, nullptr, bindMenuHandler(target, handler));
  }

  MailMenuItemSprite();
  ~MailMenuItemSprite() override;

  // Position = corner + half the content size (design points).
  void setPositionCenter(eng::Vec2 corner);
  // Does nothing.
  void updateData() {}

 private:
  // Calls updateData.
  void updateView(ManagerMail* manager) override;
};
