// The farm screen: the player's three pots side by side, each with its pot picture, its plant, the
// time left until it is ripe and the one action button that fits its state (buy the pot, sow,
// harvest, clean), over the map. The farm model holds every pot's values; the popup draws them,
// runs the pot actions and answers its child popups (pot upgrade, seed, harvest reward) and its two
// message dialogs.
#pragma once

#include <array>

#include "Network/ManagerGameServerDelegate.h"
#include "Network/ManagerPlantDelegate.h"
#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class BitmapLabel;
class Menu;
class Object;
class ObjectArray;
class Sprite;
}  // namespace eng

class ManagerPlant;
class MyMenuItemSprite;
class PlantGetPopup;
class PlantPotPopup;
class PlantSeedPopup;
class WarningPopup;

class PlantPopup : public LayerPopup,
                   private LayerPopupDelegate,
                   private ManagerPlantDelegate,
                   private ManagerGameServerDelegate {
 public:
  static constexpr int kPots = 3;
  // Coins of the second and of the third pot.
  static constexpr int kPotPrice = 20000;
  // The top pot level.
  static constexpr int kTopLevel = 6;
  // Tags of the notice dialog: the max-level notice; 2 and 3 ask to buy that pot.
  static constexpr int kNoticeMaxLevel = 0;

  // A new hidden popup (autoreleased); null on failure.
  static PlantPopup* create();
  PlantPopup();
  // Stops being the farm model's listener.
  ~PlantPopup() override;
  bool init() override;
  void update(float dt) override {}

  // Opens (the farm model's listener; pot 1 emptied in memory while the farm tutorial is
  // unfinished; the child popups and the notice hidden; request 29, whose report reloads and
  // redraws the farm) or closes (no longer the listener).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  // The farm tutorial's mode: on disables the buy-pot buttons of pots 2 and 3; off redraws the farm.
  void setTutorial(bool on);
  bool isTutorial() const { return tutorial; }
  // The whole menu on or off (the child popups turn it off while they are shown).
  void setEnabled(bool enabled);
  // Redraws pots 0, 1 and 2; pot 3 can be bought only once pot 2 exists.
  void setPlantState();
  // Redraws pot 0-2 from its state.
  void setPlantState(int pot);
  // Drawing steps of one pot 0-2.
  void setPotImg(int pot);
  void setPlantingTime(int pot);
  void actionUpgrade(int pot);
  void actionHarvest(int pot);
  void actionClean(int pot);
  // True from 7:00 to 18:59 device time.
  static bool isDay();

  // The buttons of pots 1-3.
  void onClose(eng::Object* sender);
  void onPot1(eng::Object* sender) { onPot(1); }
  void onPot2(eng::Object* sender) { onPot(2); }
  void onPot3(eng::Object* sender) { onPot(3); }
  void onPot1Get(eng::Object* sender) { onPotGet(1); }
  void onPot2Get(eng::Object* sender) { onPotGet(2); }
  void onPot3Get(eng::Object* sender) { onPotGet(3); }
  void onPot1Add(eng::Object* sender) { onPotAdd(1); }
  void onPot2Add(eng::Object* sender) { onPotAdd(2); }
  void onPot3Add(eng::Object* sender) { onPotAdd(3); }
  void onPot1Planting(eng::Object* sender) { onPotPlanting(1); }
  void onPot2Planting(eng::Object* sender) { onPotPlanting(2); }
  void onPot3Planting(eng::Object* sender) { onPotPlanting(3); }
  void onPot1Clean(eng::Object* sender) { onPotClean(1); }
  void onPot2Clean(eng::Object* sender) { onPotClean(2); }
  void onPot3Clean(eng::Object* sender) { onPotClean(3); }

  // Requests and their reports.
  void requestPlantState();
  void requestHarvestPlant();
  void requestPlantClean(int potNumber);
  void receivePlantState();
  void receiveHarvestPlant();
  void receivePlantClean();
  void receiveBuyItem();
  // The store's answer for a pot: [product id, order id]; reports the purchase (request 21).
  void receiveBilling(eng::Object* result);

  // A harvest credited when its reward popup closes, held in the store until then: credits one
  // left by a process that ended before, once, and empties its pot.
  static void creditPendingHarvest();
  // Credits harvest reward kind 1-10 (hearts or items); false for any other kind.
  static bool creditReward(int kind);

  PlantPotPopup* getPotPopup() const { return potPopup; }
  PlantSeedPopup* getSeedPopup() const { return seedPopup; }
  PlantGetPopup* getRewardPopup() const { return rewardPopup; }
  WarningPopup* getNoticeDialog() const { return noticeDialog; }
  WarningPopup* getCoinDialog() const { return coinDialog; }
  eng::Menu* getMenu() const { return menu; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  // The nodes of pot 0-2.
  MyMenuItemSprite* getPotButton(int pot) const { return at(potButtons, pot); }
  MyMenuItemSprite* getHarvestButton(int pot = 0) const { return at(harvestButtons, pot); }
  MyMenuItemSprite* getBuyPotButton(int pot) const { return at(buyPotButtons, pot); }
  MyMenuItemSprite* getSowButton(int pot = 0) const { return at(sowButtons, pot); }
  MyMenuItemSprite* getCleanButton(int pot) const { return at(cleanButtons, pot); }
  eng::Sprite* getPlant(int pot) const { return at(plants, pot); }
  eng::Sprite* getShine(int pot) const { return at(shines, pot); }
  eng::Sprite* getUpgradeMark(int pot) const { return at(upgradeMarks, pot); }
  eng::Sprite* getTimerPanel(int pot) const { return at(timerPanels, pot); }
  eng::BitmapLabel* getTimerLabel(int pot) const { return at(timerLabels, pot); }

 private:
  void onShowPopup(LayerPopup* popup, bool shown) override;
  void onPopupNextAction(LayerPopup* popup, int action) override;
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  void updateView(ManagerPlant* manager) override;

  void onPot(int potNumber);
  void onPotGet(int potNumber);
  void onPotAdd(int potNumber);
  void onPotPlanting(int potNumber);
  void onPotClean(int potNumber);
  // The question shown when coins are short.
  void askForCoins();
  // Pot 0-2 of a child popup's tag 1-3, or -1.
  static int potOfTag(const LayerPopup* popup);
  template <class T>
  static T* at(const std::array<T*, kPots>& nodes, int pot) {
    return pot >= 0 && pot < kPots ? nodes[static_cast<std::size_t>(pot)] : nullptr;
  }

  ManagerPlant* model;
  PlantPotPopup* potPopup;
  PlantSeedPopup* seedPopup;
  PlantGetPopup* rewardPopup;
  WarningPopup* noticeDialog;
  WarningPopup* coinDialog;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  eng::Sprite* background;
  std::array<MyMenuItemSprite*, kPots> potButtons;
  std::array<MyMenuItemSprite*, kPots> harvestButtons;
  std::array<MyMenuItemSprite*, kPots> buyPotButtons;
  std::array<MyMenuItemSprite*, kPots> sowButtons;
  std::array<MyMenuItemSprite*, kPots> cleanButtons;
  std::array<eng::Sprite*, kPots> plants;
  std::array<eng::Sprite*, kPots> shines;
  std::array<eng::Sprite*, kPots> upgradeMarks;
  std::array<eng::Sprite*, kPots> timerPanels;
  std::array<eng::BitmapLabel*, kPots> timerLabels;
  bool tutorial;
  // The reward kind of the harvest being requested (request 24's report stores it pending).
  int harvestKind;
};
