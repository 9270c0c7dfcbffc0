// The seed choice for an empty pot of the farm: the free seed (grade 1) or the bought seed (grade 2,
// 500 coins once the farm tutorial is finished). Sowing starts the pot's growing time in the farm
// model at once; nothing goes to the game server.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class Object;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;
class SpriteToggle;
class WarningPopup;

class PlantSeedPopup : public LayerPopup, private LayerPopupDelegate, private ManagerGameServerDelegate {
 public:
  // Coins of the bought seed after the farm tutorial.
  static constexpr int kBoughtSeedPrice = 500;

  // A new hidden popup (autoreleased); null on failure.
  static PlantSeedPopup* create();
  PlantSeedPopup();
  ~PlantSeedPopup() override;
  // Pictures of the two seeds, their checks, the price, the close button at (538, 565) and the
  // buy button at (237, 246).
  bool init() override;
  void update(float dt) override {}

  void setPotIdx(int pot) { potIndex = pot; }
  int getPotIdx() const { return potIndex; }
  // Opens (the farm's menu disabled, the free seed selected) or closes (enabled again).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  // The free and the bought seed's checks (a null sender: no sound).
  void onLv1(eng::Object* sender);
  void onLv2(eng::Object* sender);
  // Sows the selected seed: in the farm tutorial for nothing (told 1, then closed); after it for
  // its price (closed, then told 1); with too few coins only told 0.
  void onBuy(eng::Object* sender);
  void onClose(eng::Object* sender);
  void requestBuySeed();
  void receiveBuySeed();

  MyMenuItemSprite* getBuyButton() const { return buyButton; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  SpriteToggle* getFreeCheck() const { return freeCheck; }
  SpriteToggle* getBoughtCheck() const { return boughtCheck; }
  eng::TextLabel* getPriceLabel() const { return priceLabel; }

 private:
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  void enableParent(bool enabled);
  // The selected seed's price (0 in the farm tutorial when tutorial is true) and grade (0: none).
  int price() const;
  int selectedSeed() const;

  WarningPopup* messageDialog;
  int potIndex;
  MyMenuItemSprite* closeButton;
  SpriteToggle* freeCheck;
  SpriteToggle* boughtCheck;
  eng::TextLabel* priceLabel;
  MyMenuItemSprite* buyButton;
};
