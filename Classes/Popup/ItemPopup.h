// The shop's page of one battle item: items 1 to 4 bought with coins, one or three at a time, at a
// price that rises with the number held; item 5 (food) shows a fixed price text and reports a buy
// to the shop, which sells it through the host's store.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Sprite;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;
class SpriteToggle;
class WarningPopup;

class ItemPopup : public LayerPopup, public LayerPopupDelegate, public ManagerGameServerDelegate {
 public:
  // A new page (autoreleased); null when it cannot be made.
  static ItemPopup* create();
  ItemPopup();
  ~ItemPopup() override;
  // The panel, icon, labels, the two quantity toggles, close and buy, the coins message.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  void onShowPopup(LayerPopup* popup, bool shown) override;
  // The coins message's yes: the shop's coin tab, and the page closes; no does nothing.
  void onPopupNextAction(LayerPopup* popup, int action) override;
  // Request 21 done: receiveBillingItem; request 20 done: receiveBuyItem.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing selects quantity 1 (with its click), hiding withdraws
  // the page from the game-server client.
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority);

  // Fills the page of item kind (1-5); any other kind only places the icon.
  void setItemKind(int kind);
  int getItemKind() const { return itemKind; }
  // The quantity toggles: the click, the one tapped selected and the other not, the price shown.
  void onOne(eng::Object* sender);
  void onTen(eng::Object* sender);
  // The click, then the purchase when the coins suffice, else the coins message.
  void onBuy(eng::Object* sender);
  // The click, then the page closes (the listener is not told).
  void onClose(eng::Object* sender);
  // The coin purchase: the listener told 1, the coins and the five item counts stored, then
  // receiveBuyItem.
  void requestBuyItem();
  // The page closes, then the listener is told 0.
  void receiveBuyItem();
  void receiveBillingItem() { receiveBuyItem(); }
  void receiveBilling() {}

  eng::Sprite* getPanel() const { return panel; }
  eng::Sprite* getIcon() const { return icon; }
  eng::TextLabel* getCountLabel() const { return countLabel; }
  eng::TextLabel* getDescriptionLabel() const { return descriptionLabel; }
  eng::TextLabel* getPriceLabel() const { return priceLabel; }
  SpriteToggle* getOneToggle() const { return oneToggle; }
  SpriteToggle* getTenToggle() const { return tenToggle; }
  WarningPopup* getMessageDialog() const { return messageDialog; }

 private:
  // Quantity chosen: 3 with the quantity-3 toggle selected, else 1.
  int quantity() const;
  // The price label for quantity q: the coin price of items 1 to 4, string-table entry 17 for
  // item 5, unchanged for any other kind.
  void showPrice(int q);

  MyMenuItemSprite* closeButton;
  MyMenuItemSprite* buyButton;
  eng::Menu* menu;
  WarningPopup* messageDialog;
  int itemKind;
  eng::Sprite* panel;
  eng::Sprite* icon;
  eng::TextLabel* countLabel;
  eng::TextLabel* descriptionLabel;
  eng::TextLabel* priceLabel;
  SpriteToggle* oneToggle;
  SpriteToggle* tenToggle;
};
