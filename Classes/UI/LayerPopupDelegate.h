// Listener of a popup: told when it is shown or hidden and which action the player chose.
#pragma once

class LayerPopup;

class LayerPopupDelegate {
 public:
  virtual ~LayerPopupDelegate() = default;
  // The popup was just shown (true) or hidden (false), before any animation has finished.
  virtual void onShowPopup(LayerPopup* popup, bool shown) {}
  // The player chose action in popup, which has already hidden itself. Codes are the popup's own.
  virtual void onPopupNextAction(LayerPopup* popup, int action) {}
};
