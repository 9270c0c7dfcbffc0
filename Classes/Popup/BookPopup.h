// The monster book, in its first form (Popup/MinimalPanel.h) until its screen is built; made
// anew at every opening, it removes itself when it closes.
#pragma once

#include "Popup/MinimalPanel.h"

class BookPopup : public MinimalPopup<BookPopup> {
 public:
  static constexpr const char* kCaption = "MONSTER BOOK";
  void onClose(eng::Object* sender) override {
    MinimalPopup::onClose(sender);
    removeFromParent(true);
  }
};
