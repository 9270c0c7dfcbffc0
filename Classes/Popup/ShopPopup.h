// The shop of the map (fences, items, coins), in its first form (Popup/MinimalPanel.h) until its
// screen is built.
#pragma once

#include "Popup/MinimalPanel.h"

class ShopPopup : public MinimalPopup<ShopPopup> {
 public:
  static constexpr const char* kCaption = "SHOP";
  // The tab shown: 0 fences, 1 items, 2 coins.
  void setShowKind(int tab) { showKind = tab; }
  int getShowKind() const { return showKind; }
  // Refreshes the shop's labels.
  void updateData() {}

 private:
  int showKind = 0;
};
