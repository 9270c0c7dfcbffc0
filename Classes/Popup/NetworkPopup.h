// The wait overlay of the map's backup and restore: a darkened screen with a waiting text that
// blocks every touch, and a result message with one OK button, which closes both (and starts the
// map tutorial for a player who has not finished it). This is the minimal form the map needs
// until the popup is built to its own screen.
#pragma once

#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class TextLabel;
}  // namespace eng

class WarningPopup;

class NetworkPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // String-table entry of the waiting text (a format of one integer, given 0).
  static constexpr int kWaitString = 160;

  // A new hidden popup (autoreleased); null when it cannot be made.
  static NetworkPopup* create();
  NetworkPopup();
  ~NetworkPopup() override;
  bool init() override;
  using LayerPopup::setShow;
  // Shows or hides the overlay at once, without the animation.
  virtual void setShow(bool show);
  // The result: text in the message dialog with a single OK button.
  void setPopup(const char* text);
  // The dialog's OK: the map tutorial when it is not finished, then the overlay hides.
  void onPopupNextAction(LayerPopup* popup, int action) override;

  WarningPopup* getMessageDialog() const { return messageDialog; }
  eng::TextLabel* getWaitLabel() const { return waitLabel; }

 private:
  eng::TextLabel* waitLabel;
  WarningPopup* messageDialog;
};
