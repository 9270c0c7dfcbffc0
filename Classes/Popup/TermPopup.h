// The terms of use: a frame and a close button. Nothing opens it; it reads the terms text
// ("Data/terms_0.txt") when it is made but does not show it.
#pragma once

#include <string>

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Object;
}  // namespace eng
class MyMenuItemSprite;

class TermPopup : public LayerPopup {
 public:
  static constexpr const char* kTermsFile = "Data/terms_0.txt";

  // A new hidden popup (autoreleased); null when it cannot be made.
  static TermPopup* create();
  TermPopup();
  ~TermPopup() override;
  // Empty; never scheduled.
  void update(float dt) override;
  // The terms read (empty when the file is missing), the frame and the close button.
  bool init() override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }
  // The scroll view's reports: nothing.
  void scrollViewDidScroll() {}
  void scrollViewDidZoom() {}

  // The click, then the popup closes.
  void onClose(eng::Object* sender);

  const std::string& getTermsText() const { return termsText; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 private:
  std::string termsText;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
};
