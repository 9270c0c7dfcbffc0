// The heart popup of the map, in its first form (Popup/MinimalPanel.h) until its screen of heart
// purchases is built.
#pragma once

#include "Popup/MinimalPanel.h"

class HeartPopup : public MinimalPopup<HeartPopup> {
 public:
  static constexpr const char* kCaption = "HEARTS";
};
