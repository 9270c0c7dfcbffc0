// The one-time starter pack: its picture, a buy button and a close button. Nothing opens it and
// its buy button asks for no purchase (no store product exists for it); the grant of the pack
// (setStarterItem) is there for whoever sells it.
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Object;
}  // namespace eng
class MyMenuItemSprite;

class StarterPopup : public LayerPopup {
 public:
  // The pack: every fence to at least this level, and these counts of items 1 to 4 added.
  static constexpr int kFenceLevel = 2;
  static constexpr int kItems[4] = {10, 5, 5, 1};

  // A new hidden popup (autoreleased); null when it cannot be made.
  static StarterPopup* create();
  StarterPopup();
  ~StarterPopup() override;
  // Empty; never scheduled.
  void update(float dt) override;
  // The frame, the pack's picture, the close and buy buttons.
  bool init() override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // The click only.
  void onBuy(eng::Object* sender);
  // The click; closed in this run (not stored); the popup closes.
  void onClose(eng::Object* sender);
  // Grants the pack (stored at once): the bought flag, fences up to level 2, the items; then the
  // map refreshes the shop when it is open. Granting twice grants twice.
  void setStarterItem();

  MyMenuItemSprite* getBuyButton() const { return buyButton; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 private:
  MyMenuItemSprite* buyButton;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
};
