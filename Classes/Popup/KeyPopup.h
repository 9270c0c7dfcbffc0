// The key popup of a key gate of the map, in its first form (Popup/MinimalPanel.h) until its
// screen is built.
#pragma once

#include "Popup/MinimalPanel.h"

class KeyPopup : public MinimalPopup<KeyPopup> {
 public:
  static constexpr const char* kCaption = "KEY GATE";
  // The gate (0 to 7) the popup is about.
  void setKeyStage(int gate) { keyStage = gate; }
  int getKeyStage() const { return keyStage; }

 private:
  int keyStage = 0;
};
