// The farm popup of the map (three pots), in its first form (Popup/MinimalPanel.h) until its
// screen is built.
#pragma once

#include "Popup/MinimalPanel.h"

class PlantPopup : public MinimalPopup<PlantPopup> {
 public:
  static constexpr const char* kCaption = "FARM";
  // The farm tutorial's mode: the second and third pots take no taps.
  void setTutorial(bool on) { tutorial = on; }
  bool isTutorial() const { return tutorial; }

 private:
  bool tutorial = false;
};
