// The farm's seed choice, in the minimal form the farm tutorial needs: the free seed sown into
// the chosen pot by the buy button. (The seed checks, the price and the bought seed come with the
// farm.)
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Object;
}

class MyMenuItemSprite;

class PlantSeedPopup : public LayerPopup {
 public:
  // A new hidden popup (autoreleased); null on failure.
  static PlantSeedPopup* create();
  PlantSeedPopup();
  ~PlantSeedPopup() override;
  // Pictures of the two seeds, the close button at (538, 565) and the buy button at (237, 246).
  bool init() override;

  void setPotIdx(int pot) { potIndex = pot; }
  int getPotIdx() const { return potIndex; }
  // Opens (the farm's menu disabled) or closes (enabled again).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  // Sows the free seed (ManagerPlant::setSeed), tells the listener 1, closes.
  void onBuy(eng::Object* sender);
  void onClose(eng::Object* sender);

  MyMenuItemSprite* getBuyButton() const { return buyButton; }

 private:
  void enableParent(bool enabled);

  int potIndex;
  MyMenuItemSprite* buyButton;
};
