// The world map's interface layer, in the minimal form the farm tutorial needs: its farm button's
// operation (the farm popup, and its tutorial while that is unfinished) and the end of the farm
// tutorial. (The top bar, its other buttons and the map's popups come with the map.)
#pragma once

#include "UI/LayerPopupDelegate.h"
#include "eng/layer.h"

namespace eng {
class Object;
}

class PlantPopup;

class MapUiLayer : public eng::Layer, private LayerPopupDelegate {
 public:
  // The layer, made and initialised on first use (the accessor holds one reference).
  static MapUiLayer* sharedMapUiLayer();
  // Releases the accessor's reference (the map scene does when it goes).
  static void Delete();
  MapUiLayer();
  ~MapUiLayer() override;

  // The farm button: the farm popup (made on first use, at z 20) shown; while the farm tutorial
  // is unfinished, in its tutorial mode with the tutorial over it.
  void onPlant(eng::Object* sender);
  // The farm tutorial ended: the farm popup leaves its tutorial mode.
  void onPlantTutorialEnd();

  PlantPopup* getPlantPopup() const { return plantPopup; }

 private:
  PlantPopup* plantPopup;
};
