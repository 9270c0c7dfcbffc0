// The first scene of the game: four logo animations (about 3 s) while the game server is asked for
// the current version; then an update prompt when that version differs from the game's own, and
// the hand-over through the loading scene to the world map (logged in) or the log-in scene.
#pragma once

#include "UI/BaseScene.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Node;
class Scene;
class Sprite;
}  // namespace eng

class WarningPopup;

class LogoScene : public BaseScene, public LayerPopupDelegate {
 public:
  // Tag of the engine scene that scene() makes.
  static constexpr int kSceneTag = 100000;
  // Tag of the logo screen layer.
  static constexpr int kLayerTag = 2000000;
  // String-table entry of the update prompt's message.
  static constexpr int kUpdateTextString = 204;
  // Path of the version file on the game server.
  static constexpr const char* kVersionPath = "/ZVR/get_version.php";
  static constexpr const char* kLogoSound = "Sound/game_se_logo_001.mp3";

  // A new scene (tag kSceneTag) holding a new logo screen layer.
  static eng::Scene* scene();
  // A new autoreleased logo screen layer; null on failure.
  static LogoScene* create();

  LogoScene();
  // Releases the sheets and the sound if the screen never left the stage.
  ~LogoScene() override;
  // Leaving the stage unloads the logo sound and the frames of the "Logo/logo" and "login"
  // sheets at once, even while the version request still holds the screen.
  void onExit() override;
  // Empty per-frame step (seconds).
  void update(float dt) override;
  // Opaque white; loads the sheets and the sound, stops music and effects, sends the version
  // request, builds the screen and starts the logos; hides the banner. False when the root fails.
  bool init() override;

  // Sends the GET of the version file (the argument is not used).
  void VersionCheck(float dt);
  // Reply of the version request: needUpdate is true when a body of 2 bytes or more differs from
  // the game's version text, false otherwise (no reply, or a body of 0 or 1 bytes).
  void requestVersionCheck(eng::HttpClient* client, eng::HttpResponse* response);

  // Builds the brand image, the eight logo sprites (hidden) and the update dialog; starts the chain.
  void createObject();
  // The chain: each step starts the next one when its action ends.
  void actionKakao();
  void actionLogo1();  // sound, logo 1; its front shrinks to nothing in 0.5 s
  void actionLogo2();  // logo 2; its front slides right by its width in 0.5 s
  void actionLogo3();  // logo 3; its front slides right by its width in 1.0 s
  void actionLogo4();  // logo 4; its front slides down by its height in 1.0 s
  // End of the chain: the update prompt while needUpdate, else the loading scene to the map (300)
  // when logged in or to the log-in scene (700). The argument is not used.
  void nextScene(eng::Node* node);

  // The update prompt's answer: 1 opens the host's update page and goes on, 0 goes on; other
  // values do nothing.
  void onPopupNextAction(LayerPopup* popup, int action) override;

  bool getNeedUpdate() const { return needUpdate; }
  WarningPopup* getUpdatePopup() const { return updatePopup; }

 private:
  // Both sprites of a logo become visible (their visibility toggled).
  static void toggle(eng::Sprite* back, eng::Sprite* front);
  // Unloads the logo sound and the sheets' frames, once.
  void releaseSheets();

  WarningPopup* updatePopup;
  bool needUpdate;
  bool sheetsReleased;
  eng::Sprite* brandImage;
  eng::Sprite* logo1Back;
  eng::Sprite* logo1Front;
  eng::Sprite* logo2Back;
  eng::Sprite* logo2Front;
  eng::Sprite* logo3Back;
  eng::Sprite* logo3Front;
  eng::Sprite* logo4Back;
  eng::Sprite* logo4Front;
};
