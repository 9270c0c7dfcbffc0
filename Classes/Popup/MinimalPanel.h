// The first form of the map's popups, until each is built to its own screen: the dialog box, a
// caption and a close button on the popup's content layer, shown and hidden with the popup
// animation. A popup in this form derives from MinimalPopup<itself> with its caption in kCaption.
#pragma once

#include <string>

#include "UI/LayerPopup.h"
#include "UI/MenuHandler.h"
#include "UI/UiSound.h"

namespace eng {
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;

class MinimalPanel {
 public:
  MinimalPanel() = delete;
  // Adds the box, the caption (returned) and a close button calling onClose to popup's content.
  static eng::TextLabel* build(LayerPopup* popup, const std::string& caption, MenuHandler onClose);
  // Adds a second button (the dialog's start images) below the caption, calling onPress.
  static MyMenuItemSprite* addButton(LayerPopup* popup, MenuHandler onPress);
};

template <class Self>
class MinimalPopup : public LayerPopup {
 public:
  // A new hidden popup (autoreleased); null when it cannot be made.
  static Self* create() { return eng::createObject<Self>(); }
  // The panel with Self::kCaption, hidden.
  bool init() override {
    if (!LayerPopup::init()) return false;
    caption = MinimalPanel::build(this, Self::kCaption, [this](eng::Object* sender) { onClose(sender); });
    setVisible(false);
    return true;
  }
  using LayerPopup::setShow;
  // Opens (true) or closes (false) the popup with the popup base's animation and report.
  virtual void setShow(bool show) { LayerPopup::setShow(show, true); }
  // The close button (sender null: no click): the popup hides.
  virtual void onClose(eng::Object* sender) {
    if (sender) UiSound::playButton();
    setShow(false);
  }
  eng::TextLabel* getCaption() const { return caption; }

 protected:
  eng::TextLabel* caption = nullptr;
};
