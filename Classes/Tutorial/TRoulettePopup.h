// The battle tutorial's roulette: the battle roulette whose close button stays disabled (the
// player must stop the wheel), whose stop spends nothing, whose result goes to the tutorial scene,
// and which closes half a second after the result.
#pragma once

#include "Battle/RoulettePopup.h"

class TRoulettePopup : public RoulettePopup {
 public:
  // Seconds from the result to the closing.
  static constexpr float kCloseDelay = 0.5f;

  // A new popup (autoreleased); null on failure.
  static TRoulettePopup* create();
  TRoulettePopup();
  ~TRoulettePopup() override;

 protected:
  GameScene* resultScene() const override;
};
