// The infinity mode's start panel, in its first form (Popup/MinimalPanel.h) until its screen is
// built.
#pragma once

#include "Popup/MinimalPanel.h"

class ChallengeReadyPopup : public MinimalPopup<ChallengeReadyPopup> {
 public:
  static constexpr const char* kCaption = "INFINITY MODE";
};
