// The title screen of a player not logged in to the social network: a guest start confirmed in a
// dialog, or the host's Facebook log-in. Every frame it looks whether the host has reported a
// log-in, and then leaves for the world map through the loading scene.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/BaseScene.h"
#include "UI/LayerPopupDelegate.h"
#include "eng/ptr.h"

namespace eng {
class Menu;
class Node;
class Object;
class Scene;
class Sprite;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;
class WarningPopup;

class LoginScene : public BaseScene, public LayerPopupDelegate, public ManagerGameServerDelegate {
 public:
  // Tags of the engine scene that scene() makes and of the screen layer.
  static constexpr int kSceneTag = 100000;
  static constexpr int kLayerTag = 2000000;
  // String-table entry of the guest confirmation.
  static constexpr int kGuestTextString = 152;

  // A new scene (tag kSceneTag) holding a new log-in screen.
  static eng::Scene* scene();
  // A new autoreleased screen; null on failure.
  static LoginScene* create();

  LoginScene();
  // Stops the poll and removes every child.
  ~LoginScene() override;
  // The poll: once the logged-in flag is set, leaves for the map (seconds).
  void update(float dt) override;
  // Yellow; stops music and effects; the poll; the screen; the hidden guest dialog.
  bool init() override;

  // The guest button: the dialog asks for confirmation (string 152, size 20, 20 points taller).
  void onGuest(eng::Object* sender);
  // The Facebook button: to the map when logged in already, else the host's log-in.
  void onFaceBook(eng::Object* sender);
  // The restore button (never on the screen): the click only.
  void onRestore(eng::Object* sender);
  // The guest dialog's yes: a guest (kept in memory only) goes to the map. Anything else: nothing.
  void onPopupNextAction(LayerPopup* popup, int action) override;
  // Sends nothing, so hears nothing.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  // To the map through the loading scene (nothing calls it; the argument is not used).
  void nextScene(eng::Node* node);

  eng::Menu* getMenu() const { return menu; }
  MyMenuItemSprite* getGuestButton() const { return guestButton; }
  MyMenuItemSprite* getFacebookButton() const { return facebookButton; }
  MyMenuItemSprite* getRestoreButton() const { return restoreButton.get(); }
  WarningPopup* getGuestPopup() const { return guestPopup; }
  eng::TextLabel* getStartLabel() const { return startLabel; }

 private:
  void createObject();
  // Replaces the running scene by the loading scene for the map.
  static void goToMap();

  eng::Menu* menu;
  eng::Sprite* poster1;
  eng::Sprite* poster2;
  eng::Sprite* poster3;
  eng::Sprite* poster4;
  MyMenuItemSprite* guestButton;
  // Kept for the run of the screen: made, never placed in a menu.
  eng::Ptr<MyMenuItemSprite> restoreButton;
  MyMenuItemSprite* facebookButton;
  WarningPopup* guestPopup;
  eng::TextLabel* startLabel;
};
