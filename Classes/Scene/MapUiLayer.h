// The world map's interface layer, as far as the popups reach it: the heart popup it owns and
// opens, the game-mode switch, and the shop hooks. (The top bar, the map's buttons and its other
// popups come with the world map.)
#pragma once

#include "UI/LayerPopupDelegate.h"
#include "eng/layer.h"

class HeartPopup;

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

  HeartPopup* getHeartPopup() const { return heartPopup; }

 private:
  HeartPopup* heartPopup;  // child of the layer, once made
};
