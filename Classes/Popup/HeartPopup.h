// The heart shop of the world map: four packs of hearts, each bought with real money through the
// host's store after a confirmation. The host bridge credits the hearts when the store answers
// (whether or not this popup is still there to hear of it).
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng
class MyMenuItemSprite;
class WarningPopup;

class HeartPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // Packs (button tags 0-3) and the z of the popup on the map interface layer.
  static constexpr int kPacks = 4;
  static constexpr int kZOrder = 20;
  // The store product of pack 0-3.
  static const char* productOf(int pack);

  // A new popup (autoreleased); null when it cannot be made.
  static HeartPopup* create();
  HeartPopup();
  // Withdraws the popup from the host bridge, when it is still the purchase listener.
  ~HeartPopup() override;
  // The panel, the rocking hearts, close and the four pack buttons, the confirmation dialog.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  void onShowPopup(LayerPopup* popup, bool shown) override;
  // The confirmation's yes asks the store for the chosen pack; no does nothing.
  void onPopupNextAction(LayerPopup* popup, int action) override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // The click (taps only), then the popup hides.
  void onClose(eng::Object* sender);
  // A pack button (its tag names the pack): the click and the pack's confirmation.
  void onBuy(eng::Object* sender);
  // The store's answer handed over by the bridge, which has credited it already; the top bar shows
  // the hearts at its next refresh.
  void receiveBilling(eng::Object* result);
  void receiveBuyItem() {}
  // No button calls them: the click, then the popup closes as onClose(null).
  void onInvite(eng::Object* sender);
  void onRequest(eng::Object* sender);

  int getChosenPack() const { return chosenPack; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getPackButton(int pack) const { return packButtons[pack]; }

 private:
  MyMenuItemSprite* closeButton;
  MyMenuItemSprite* packButtons[kPacks];
  eng::Menu* menu;
  WarningPopup* messageDialog;
  int chosenPack;
};
