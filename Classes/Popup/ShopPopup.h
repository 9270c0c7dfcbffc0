// The shop of the world map, with three tabs: fence upgrades bought with coins (tab 0), the five
// battle items through the item page (tab 1) and the coin packs sold by the host's store (tab 2).
// The map interface layer makes it once and afterwards only shows it; it reopens on the tab it was
// left on. Every game-server request it sends is reported done at once, so a tap's effects happen
// within the tap. Store purchases are credited by the host bridge (whether or not the shop is
// still there to hear of them); the shop only refreshes when the bridge hands a result over.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"

namespace eng {
class Layer;
class Menu;
class Object;
class Sprite;
class TextLabel;
}  // namespace eng
class ItemPopup;
class MyMenuItemSprite;
class SpriteToggle;
class WarningPopup;

class ShopPopup : public LayerPopup, public LayerPopupDelegate, public ManagerGameServerDelegate {
 public:
  // Tab kinds.
  static constexpr int kFenceTab = 0;
  static constexpr int kItemTab = 1;
  static constexpr int kCoinTab = 2;
  static constexpr int kFences = 7;
  static constexpr int kItems = 5;
  static constexpr int kPacks = 5;
  // The highest fence level.
  static constexpr int kTopFenceLevel = 6;
  // The message dialog's tag when the coins for a fence upgrade are short (0-4: coin pack 1-5).
  static constexpr int kShortCoinsTag = 5;
  // Game-server requests: the fence upgrade, the purchase report, the item and coin state.
  static constexpr int kUpgradeFenceRequest = 19;
  static constexpr int kBillingRequest = 21;
  static constexpr int kItemCoinStateRequest = 31;
  // Lower-left x of fence button i (y 513) and of the check mark over it (y 525).
  static constexpr float kFenceImageX[kFences] = {113, 173, 234, 295, 355, 415, 476};
  static constexpr float kFenceSelectX[kFences] = {122, 182, 243, 304, 364, 424, 485};

  // A new hidden shop on its fence tab (autoreleased); null when it cannot be made.
  static ShopPopup* create();
  ShopPopup();
  // Withdraws the shop from the host bridge (when it is still the pending purchase listener) and
  // from the game-server client.
  ~ShopPopup() override;
  // The frame, the item page, the tab buttons, the fence tab and the message dialog.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;
  // Writes its two log lines; nothing calls it.
  void Delete() override;

  // The item page's and the message dialog's reports are ignored.
  void onShowPopup(LayerPopup* popup, bool shown) override;
  // The item page's results (refresh, request 31, the store road of "item5") and the message
  // dialog's (a coin pack from the store, or the coin tab).
  void onPopupNextAction(LayerPopup* popup, int action) override;
  // Request 19 applies the fence upgrade, 21 and 31 refresh; a report that is not ok changes nothing.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing then reopens the tab last opened, refreshed.
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // Opens tab 0, 1 or 2 without a click (any other kind opens nothing), then refreshes.
  void setShowKind(int kind);
  int getShowKind() const { return showKind; }
  // The tab buttons' handlers (a sender is a tap: the click).
  void onFence(eng::Object* sender);
  void onItem(eng::Object* sender);
  void onCoin(eng::Object* sender);
  // The current tab's labels: the coins and fence images on tab 0; coins, prices and counts and
  // the map's top bar on tab 1; the map's top bar on tab 2.
  void updateData();
  // The click, then the shop closes.
  void onClose(eng::Object* sender);
  // Request 31 with "kakao_id"; its at-once report refreshes again.
  void requestItemCoinState();
  void receiveItemCoinState();
  void receiveBillingItem();

  // ---- Fence tab ------------------------------------------------------------------------------
  // Builds the fence layer the first time, then refreshes and shows it.
  void createFenceLayer();
  // Each fence button shows its fence's level.
  void setFenceImg();
  // A fence button: the click, then that fence selected.
  void onFenceSelect(eng::Object* sender);
  // Fence 0-6 selected: its level, its hit points now and after, and the cost; at the top level
  // the top display and nothing to upgrade.
  void setFenceSelect(int fence);
  // Nothing upgradable selected: no cost, the upgrade button off, the check mark hidden.
  void initFenceData();
  // The click; with enough coins the upgrade (request 19), else the short-coins question.
  void onFenceUpgrade(eng::Object* sender);
  void requestUpgradeFence();
  // The coins paid, the level raised and stored, the labels refreshed, the fence selected again.
  void receiveUpgradeFence();
  // The level of fence 0-6 used to read the fence table: the stored level within the table's rows
  // (logged when it is not); the stored value is left as it is.
  static int fenceLevel(int fence);

  // ---- Item tab -------------------------------------------------------------------------------
  // Builds the item layer the first time, then refreshes its labels and shows it.
  void createItemLayer();
  // The click, then the item page of item 1-5.
  void onItem1(eng::Object* sender);
  void onItem2(eng::Object* sender);
  void onItem3(eng::Object* sender);
  void onItem4(eng::Object* sender);
  void onItem5(eng::Object* sender);

  // ---- Coin tab -------------------------------------------------------------------------------
  // Builds the coin layer the first time, then shows it.
  void createCoinLayer();
  // The click, then the confirmation of coin pack 1-5.
  void onCoin1(eng::Object* sender);
  void onCoin2(eng::Object* sender);
  void onCoin3(eng::Object* sender);
  void onCoin4(eng::Object* sender);
  void onCoin5(eng::Object* sender);
  // The store's result [product id, order id] handed over by the bridge, which has credited it
  // already: logged, and the current tab refreshed.
  void receiveBilling(eng::Object* result);
  // The store product of coin pack 1-5 ("" for any other number).
  static const char* packProduct(int pack);

  int getUpgradeCost() const { return upgradeCost; }
  int getChosenFence() const { return chosenFence; }
  ItemPopup* getItemPage() const { return itemPage; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  SpriteToggle* getTab(int kind) const { return kind >= 0 && kind < 3 ? tabs[kind] : nullptr; }
  eng::Layer* getFenceLayer() const { return fenceLayer; }
  eng::Layer* getItemLayer() const { return itemLayer; }
  eng::Layer* getCoinLayer() const { return coinLayer; }
  eng::TextLabel* getFenceCoinLabel() const { return fenceCoinLabel; }
  eng::Sprite* getCheckMark() const { return checkMark; }
  MyMenuItemSprite* getFenceButton(int fence) const { return fenceButtons[fence]; }
  MyMenuItemSprite* getUpgradeButton() const { return upgradeButton; }
  eng::TextLabel* getCostLabel() const { return costLabel; }
  eng::TextLabel* getHpLabel() const { return hpLabel; }
  eng::Sprite* getFenceImage() const { return fenceImage; }
  eng::TextLabel* getNextHpLabel() const { return nextHpLabel; }
  eng::Sprite* getNextFenceImage() const { return nextFenceImage; }
  eng::TextLabel* getItemCoinLabel() const { return itemCoinLabel; }
  MyMenuItemSprite* getItemButton(int item) const { return itemButtons[item - 1]; }
  eng::TextLabel* getPriceLabel(int item) const { return priceLabels[item - 1]; }
  eng::TextLabel* getCountLabel(int item) const { return countLabels[item - 1]; }
  MyMenuItemSprite* getPackButton(int pack) const { return packButtons[pack - 1]; }

 private:
  // The tab toggles: the current one untoggled and disabled, the others toggled and enabled.
  void setTabButtons();
  // Shows layer (when made) and hides the other tab layers that exist.
  void showOnly(eng::Layer* layer);
  // The item page of item 1-5.
  void openItemPage(int item);
  // The confirmation of coin pack 1-5.
  void askPack(int pack);
  // The item tab's coin, price and count labels.
  void setItemLabels();
  // The map's top bar, when the map's interface layer exists.
  static void refreshMapInfo();

  int showKind;
  int upgradeCost;
  int chosenFence;
  MyMenuItemSprite* closeButton;
  eng::Menu* closeMenu;
  ItemPopup* itemPage;
  WarningPopup* messageDialog;
  SpriteToggle* tabs[3];
  eng::Layer* fenceLayer;
  eng::Layer* itemLayer;
  eng::Layer* coinLayer;
  // Fence tab.
  eng::TextLabel* fenceCoinLabel;
  eng::Sprite* checkMark;
  MyMenuItemSprite* fenceButtons[kFences];
  MyMenuItemSprite* upgradeButton;
  eng::TextLabel* costLabel;
  eng::TextLabel* hpLabel;
  eng::Sprite* fenceImage;
  eng::TextLabel* nextHpLabel;
  eng::Sprite* nextFenceImage;
  // Item tab.
  eng::TextLabel* itemCoinLabel;
  MyMenuItemSprite* itemButtons[kItems];
  eng::TextLabel* priceLabels[kItems];
  eng::TextLabel* countLabels[kItems];
  // Coin tab.
  MyMenuItemSprite* packButtons[kPacks];
};
