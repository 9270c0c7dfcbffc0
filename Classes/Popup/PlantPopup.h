// The farm screen, in the minimal form the farm tutorial needs: pot 1 with its sow and harvest
// buttons drawn by the farm model's state, the seed popup and the harvest popup, and the close
// button. (Pots 2 and 3, the pot upgrades, the timers, the requests and the rewards come with the
// farm.)
#pragma once

#include "Network/ManagerPlantDelegate.h"
#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class Menu;
class Object;
}  // namespace eng

class MyMenuItemSprite;
class PlantGetPopup;
class PlantSeedPopup;

class PlantPopup : public LayerPopup, private LayerPopupDelegate, private ManagerPlantDelegate {
 public:
  // A new hidden popup (autoreleased); null on failure.
  static PlantPopup* create();
  PlantPopup();
  // Stops being the farm model's listener.
  ~PlantPopup() override;
  bool init() override;

  // Opens (the farm model's listener; pot 1 emptied while the farm tutorial is unfinished; the
  // child popups hidden; pot 1 drawn) or closes (no longer the listener).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  // The farm tutorial's mode (pots 2 and 3 cannot be bought); off redraws the farm.
  void setTutorial(bool on);
  bool isTutorial() const { return tutorial; }
  // The whole menu on or off (the child popups turn it off while they are shown).
  void setEnabled(bool enabled);
  // Pot 1's button for its state: sow when empty, harvest when ripe, none else.
  void setPlantState();

  // Pot 1's sow button: the seed popup for pot 0.
  void onPot1Planting(eng::Object* sender);
  // Pot 1's harvest button: the reward popup with the reward of pot 0, which is emptied.
  void onPot1Get(eng::Object* sender);
  void onClose(eng::Object* sender);

  PlantSeedPopup* getSeedPopup() const { return seedPopup; }
  PlantGetPopup* getRewardPopup() const { return rewardPopup; }
  MyMenuItemSprite* getSowButton() const { return sowButton; }
  MyMenuItemSprite* getHarvestButton() const { return harvestButton; }

 private:
  void updateView(ManagerPlant* manager) override;

  bool tutorial;
  eng::Menu* menu;
  MyMenuItemSprite* sowButton;
  MyMenuItemSprite* harvestButton;
  PlantSeedPopup* seedPopup;
  PlantGetPopup* rewardPopup;
};
