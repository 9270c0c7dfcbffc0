// The screen of one key gate of the world map: the gate's mission, opened at once when the
// mission is met; a switch to the game mode in which the mission is played; and the key for sale
// in the host's store. The host bridge credits a bought key to the gate it was asked for; this
// popup, while it waits, sends the purchase's second report and opens the gate on the map.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;
class WarningPopup;

class KeyPopup : public LayerPopup, public LayerPopupDelegate, public ManagerGameServerDelegate {
 public:
  // The store product of a gate's key, and the z of the popup on the map interface layer.
  static constexpr const char* kKeyProduct = "fullkey";
  static constexpr int kZOrder = 20;

  // A new popup (autoreleased); null when it cannot be made.
  static KeyPopup* create();
  KeyPopup();
  // Withdraws the popup from the host bridge, when it is still the purchase listener.
  ~KeyPopup() override;
  // The panel, the mission label, close, buy and mission buttons, the confirmation dialog.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  void onShowPopup(LayerPopup* popup, bool shown) override;
  // The confirmation's yes asks the store for the key of the gate shown; no does nothing.
  void onPopupNextAction(LayerPopup* popup, int action) override;
  // Request 21 (the key's second report) done: the gate opens. Request 14: nothing.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  using LayerPopup::setShow;
  // Showing: the missions brought up to date (a met one opens its gate at once), the mission text,
  // and one key-state request a frame later. Hiding: withdrawn from the game-server client.
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // The gate shown, 0-7.
  void setKeyStage(int gate) { keyStage = gate; }
  int getKeyStage() const { return keyStage; }
  // Request 14 with the user id and the gate.
  void requestKeyState(float dt);
  // The click (taps only), then the popup hides.
  void onClose(eng::Object* sender);
  // The click and the key's confirmation.
  void onBuy(eng::Object* sender);
  // No click: the game mode switches, the key mission is stored for it, the popup hides.
  void onMission(eng::Object* sender);
  // The store's answer handed over by the bridge, which has credited the key: the second report
  // goes out with this popup as listener, and its report opens the gate.
  void receiveBilling(eng::Object* result);
  // The popup closes (no click) and the map opens its open gates.
  void onKeyStageOpen();
  // No button calls it: the click, the popup closes, the listener is told 1.
  void onRequest(eng::Object* sender);
  void setKeyRecieveState() {}

  eng::TextLabel* getMissionLabel() const { return missionLabel; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getBuyButton() const { return buyButton; }
  MyMenuItemSprite* getMissionButton() const { return missionButton; }

 private:
  // The stage index the gate's mission asks the player to reach (its text shows it too).
  int missionStage() const { return keyStage * 20 - 40; }

  MyMenuItemSprite* closeButton;
  MyMenuItemSprite* buyButton;
  MyMenuItemSprite* missionButton;
  eng::Menu* menu;
  eng::TextLabel* missionLabel;
  WarningPopup* messageDialog;
  int keyStage;
};
