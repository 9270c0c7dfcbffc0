// The world map's interface layer, as far as the popups and the farm tutorial reach it: the heart
// popup it owns and opens, the game-mode switch, the shop hooks, the farm button's operation and
// the end of the farm tutorial. (The top bar, the map's buttons and its other popups come with the
// world map.)
#pragma once

#include "UI/LayerPopupDelegate.h"
#include "eng/layer.h"

namespace eng {
class Object;
}

class HeartPopup;
class PlantPopup;

class MapUiLayer : public eng::Layer, public LayerPopupDelegate {
 public:
  // The layer while the map is up; made on the first call (a call with no map up makes one that
  // belongs to no scene).
  static MapUiLayer* sharedMapUiLayer();
  // Removes the layer's children, takes it from its parent, gives up its reference.
  static void Delete();
  static MapUiLayer* create();
  MapUiLayer();
  ~MapUiLayer() override;
  bool init() override;

  // Opens the heart popup (made on first use, hidden at z 20), without a click.
  void showHeartPopup();
  // The game mode switches between 0 and 1 (stored); any other mode stays.
  void onGameChangeMode();
  // The shop's tab and refresh: nothing while there is no shop.
  void setShopKind(int tab);
  void updateData();

  // The farm button: the farm popup (made on first use, at z 20) shown; while the farm tutorial
  // is unfinished, in its tutorial mode with the tutorial over it.
  void onPlant(eng::Object* sender);
  // The farm tutorial ended: the farm popup leaves its tutorial mode.
  void onPlantTutorialEnd();

  HeartPopup* getHeartPopup() const { return heartPopup; }
  PlantPopup* getPlantPopup() const { return plantPopup; }

 private:
  HeartPopup* heartPopup;  // child of the layer, once made
  PlantPopup* plantPopup;  // child of the layer, once made
};
