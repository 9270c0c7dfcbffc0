// The farm tutorial overlay of the world map. This is the minimal form the map needs until the
// scripted overlay is built: it records that it was started and takes no touch.
#pragma once

#include "UI/BaseLayer.h"

class PlantTutorialLayer : public BaseLayer {
 public:
  // A new overlay (autoreleased); null when it cannot be made.
  static PlantTutorialLayer* create();
  PlantTutorialLayer();
  ~PlantTutorialLayer() override;
  bool init() override;
  // Step 0.
  void onStart();
  // The step the overlay stands at; -1 before a start.
  int getStep() const { return step; }

 private:
  int step;
};
