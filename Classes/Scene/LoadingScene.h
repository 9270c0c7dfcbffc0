// The loading screen through which every change of scene after the first passes: a poster with a
// tip and a running pig while the engine's caches are emptied and the target's sheets are loaded
// (the large ones asynchronously), then the target behind a 0.1 s fade, told on arrival what to do
// first (the option). Every target but the log-in scene becomes the story while the story has
// never been seen.
#pragma once

#include <memory>
#include <string>

#include "Network/ManagerGameServerDelegate.h"
#include "eng/layer.h"

namespace eng {
class Scene;
class Sprite;
class TextLabel;
class Texture;
}  // namespace eng

class LoadingScene : public eng::ColorLayer, public ManagerGameServerDelegate {
 public:
  // Scene targets.
  static constexpr int kTargetLogo = 100;
  static constexpr int kTargetMap = 300;
  static constexpr int kTargetBattle = 400;
  static constexpr int kTargetTutorial = 500;
  static constexpr int kTargetStory = 600;
  static constexpr int kTargetLogin = 700;
  // Options applied on arrival.
  static constexpr int kOptionNone = 0;
  static constexpr int kOptionStageBattle = 1;
  static constexpr int kOptionInfinityBattle = 2;
  static constexpr int kOptionMapNoReady = 4;
  static constexpr int kOptionMapReadyStage = 5;
  static constexpr int kOptionMapTutorial = 6;
  static constexpr int kOptionMapTutorialAfterStory = 500;
  static constexpr int kOptionMapTutorialSecondHalf = 7;
  static constexpr int kOptionMapHeartPopup = 8;
  static constexpr int kOptionMapInfinityPopup = 9;
  static constexpr int kOptionMapEventPopup = 10;
  static constexpr int kOptionRestoredTip = 1000;
  // Seconds from the screen's start to the first load, and from the last load to the fade.
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kWaitSeconds = 1.0f;
  static constexpr float kFadeSeconds = 0.1f;
  // The pig's four frames run in this many seconds.
  static constexpr float kPigSeconds = 0.5f;
  // Name of the loading screen's own sheet ("%s.plist" with "%s.png").
  static constexpr const char* kSheet = "loading";

  // A new engine scene holding a new loading screen for next (redirected to the story while the
  // story has never been seen, the log-in scene excepted), option and value (read with option 5
  // only). Callers hand it to the engine's scene replacement at once, without a transition.
  static eng::Scene* scene(int next, int option, int value);
  // A new autoreleased loading screen (the pig runs, the loads start 0.5 s after it is shown);
  // null on failure.
  static LoadingScene* create();
  // The loading screen made last by scene(), while it lives; else null.
  static LoadingScene* current();

  LoadingScene();
  // Stops its step and removes its children; when it is the current screen, removes the
  // "loading" sheet's frames and clears the current pointer.
  ~LoadingScene() override;
  // Empty per-frame step (registered, does nothing).
  void update(float dt) override;
  // Opaque black, the "loading" sheet, the screen, the pig; hides the banner. False on failure.
  bool init() override;
  // Sends nothing, so hears nothing.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;

  // Poster, tip box and tip, "now loading...", the spinner and the pig.
  void createObject();
  // The pig runs its four frames for ever; NextSceneLoad follows 0.5 s later.
  void actionPig();
  // Empties the caches and requests the target's loads.
  void NextSceneLoad();
  // Counts one finished load; the last one starts the 1.0 s wait before GoNextScene.
  void AsyncLoading();
  // Builds the target, applies the option and fades to it in 0.1 s; once per screen.
  void GoNextScene();

  int getTarget() const { return next; }
  int getOption() const { return option; }
  int getValue() const { return value; }
  int getLoaded() const { return loaded; }
  int getTotal() const { return total; }
  bool hasHandedOver() const { return handedOver; }
  eng::TextLabel* getTipLabel() const { return tipLabel; }
  eng::Sprite* getPig() const { return pig; }

 private:
  // Requests texture asynchronously; its completion adds sheet with it and counts one load, on
  // this screen only if it still lives.
  void loadAsync(const std::string& texture, const std::string& sheet);
  // The sheets and the loads of the current target.
  void requestLoads();

  eng::TextLabel* tipLabel;
  int total;
  int loaded;
  int next;
  int option;
  int value;
  eng::Sprite* pig;
  bool loadsStarted;
  bool waitStarted;
  bool handedOver;
  // Shared with the completions of the asynchronous loads, which hold it weakly: a completion
  // that finds it gone belongs to a screen that no longer exists.
  std::shared_ptr<LoadingScene*> self;
};
