// The battle tutorial's HUD, as far as a monster addresses it while the stage-tutorial flag is
// set: the missile-item explosion. The tutorial's HUD comes with the tutorials.
#pragma once

#include "UI/GameLayer.h"

class TGameHudLayer : public GameLayer {
 public:
  // The tutorial HUD, made on first use (autoreleased; the pointer does not hold it).
  static TGameHudLayer* sharedTGameHudLayer();
  TGameHudLayer();
  ~TGameHudLayer() override;

  // An explosion at (x, y): "missile_%03d.png" 1..19 in 1.0 s at z 2, scale 0.8, with its sound.
  void onMissilAction(float x, float y);
};
