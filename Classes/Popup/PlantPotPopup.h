// The pot upgrade: the pot at its level and at the next, each with its growing hours, and the coin
// price of the step. Buying takes the coins (request 22 is reported done at once) and tells the
// farm, which raises the pot's level.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class Menu;
class Object;
class Sprite;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;
class WarningPopup;

class PlantPotPopup : public LayerPopup, private LayerPopupDelegate, private ManagerGameServerDelegate {
 public:
  // A new hidden popup (autoreleased); null on failure.
  static PlantPotPopup* create();
  PlantPotPopup();
  ~PlantPotPopup() override;
  bool init() override;
  void update(float dt) override {}

  // Fills the popup for a pot at level 1-5 (other levels change nothing but the stored level).
  void setPotNum(int level);
  int getPotNum() const { return potLevel; }
  // Coins a step from level 1-5 costs; 0 for other levels.
  static int priceOf(int level);
  // Opens (the farm's menu disabled) or closes (enabled again).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  void onBuy(eng::Object* sender);
  void onClose(eng::Object* sender);
  // Request 22 for the pot of the node tag (1-3), this popup listening.
  void requestUpgradePlant();
  // The coin upgrade done: closes, takes the coins, tells the listener 1.
  void receiveUpgradePlant();
  // The store road, which nothing opens: buys "plant<pot>_up5" or "plant<pot>_up6".
  void requestBilling(const char* productId);
  // The store's hand-over of a bought upgrade, already credited and reported by the host bridge:
  // closes and redraws the farm.
  void receiveBilling(eng::Object* result);

  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getBuyButton() const { return buyButton; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  eng::Sprite* getCurrentPot() const { return currentPot; }
  eng::Sprite* getNextPot() const { return nextPot; }
  eng::TextLabel* getCurrentHours() const { return currentHours; }
  eng::TextLabel* getNextHours() const { return nextHours; }
  eng::TextLabel* getPriceLabel() const { return priceLabel; }

 private:
  void onPopupNextAction(LayerPopup* dialog, int answer) override;
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  void enableParent(bool enabled);

  WarningPopup* messageDialog;
  int potLevel;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  eng::Sprite* background;
  eng::Sprite* currentPot;
  eng::Sprite* nextPot;
  eng::TextLabel* currentHours;
  eng::TextLabel* nextHours;
  eng::TextLabel* priceLabel;
  MyMenuItemSprite* buyButton;
};
