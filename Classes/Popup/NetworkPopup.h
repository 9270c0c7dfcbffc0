// The wait overlay of the backup and restore roads: a darker screen with a waiting text that takes
// every touch; at the road's end its message dialog shows the result, and OK closes both (and
// starts the map tutorial for a player who has not finished it).
#pragma once

#include "UI/LayerPopup.h"
#include "eng/ptr.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng
class WarningPopup;

class NetworkPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // A new overlay (autoreleased); null when it cannot be made.
  static NetworkPopup* create();
  NetworkPopup();
  ~NetworkPopup() override;
  // Dimmed at alpha 100, the waiting text, the hidden result dialog.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // The result dialog's OK: the map tutorial for a player who has not finished it, then the
  // overlay hides.
  void onPopupNextAction(LayerPopup* popup, int action) override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, false): at once, without the animation.
  virtual void setShow(bool show);
  // Shows text in the result dialog with its single OK button.
  void setPopup(const char* text);
  // The waiting sprite's loop of "loading_pig_001.png" to "loading_pig_004.png" (nothing calls it).
  void actionLoding();

  eng::TextLabel* getWaitingLabel() const { return waitingLabel; }
  WarningPopup* getMessageDialog() const { return messageDialog; }

 private:
  eng::Ptr<eng::Sprite> waitingSprite;  // made, never put on the screen
  eng::TextLabel* waitingLabel;
  WarningPopup* messageDialog;
};
