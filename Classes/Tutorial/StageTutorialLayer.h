// The stage tutorial overlay of the world map, started from its first step or from its second
// half (after the battle tutorial). This is the minimal form the map needs until the scripted
// overlay is built: it records where it was started and takes no touch.
#pragma once

#include "UI/BaseLayer.h"

class StageTutorialLayer : public BaseLayer {
 public:
  // A new overlay (autoreleased); null when it cannot be made.
  static StageTutorialLayer* create();
  StageTutorialLayer();
  ~StageTutorialLayer() override;
  bool init() override;
  // Step 0, the first half.
  void onStart();
  // Step 4, the second half.
  void onStart2();
  // The step the overlay stands at; -1 before a start.
  int getStep() const { return step; }

 private:
  int step;
};
