// The world map, the hub of the game: the root layer of the map's engine scene, holding the
// scrolling map (z 10), the interface layer with the top bar, buttons and popups (z 20), the map
// tutorials (z 30) and the network wait popup (z 40). It relays calls between them and the rest
// of the game and carries the backup and restore road to the host. One instance per visit to the
// map, reached through getInstance(); the banner shows and the map music plays while it exists.
#pragma once

#include <optional>

#include "UI/BaseScene.h"

class MapScrollLayer;
class MapUiLayer;
class NetworkPopup;
class PlantTutorialLayer;
class StageTutorialLayer;

class MapScene : public BaseScene {
 public:
  // The scene's tag.
  static constexpr int kTag = 400000000;
  // Z-orders of the children.
  static constexpr int kZScroll = 10;
  static constexpr int kZInterface = 20;
  static constexpr int kZTutorial = 30;
  static constexpr int kZNetwork = 40;
  // Seconds from the backup button to the host's backup.
  static constexpr float kBackupDelay = 0.5f;
  // String-table entries of the backup done and of a failed backup or restore.
  static constexpr int kBackupDoneString = 153;
  static constexpr int kNetworkFailString = 187;
  static constexpr const char* kMusic = "Sound/game_bgm_all_001.mp3";

  // The current map scene; makes and builds one when there is none (autoreleased: the caller that
  // shows it takes its reference). Calls made into it during the build already get this scene.
  static MapScene* getInstance();
  // The current map scene, or null when no map is up (it is never made here).
  static MapScene* existingInstance();

  MapScene();
  // Deletes the interface layer, empties the map, hides the banner, clears the accessor.
  ~MapScene() override;
  // Banner, white, the scroll layer and the interface layer, the map music; false when the root
  // cannot be made.
  bool init() override;

  // An infinity battle through the loading scene.
  void startChallenge();
  // The game mode changed: the map follows it (no ready popup pending).
  void onChangeGameMode();
  // Stage (1 to 160) and key gate (0 to 7) taps, and the key mission's message.
  void onGameReady(int stage);
  void onKey(int gate);
  void showMissionComplete();
  // A key gate was opened: fogs, buttons and the avatar's walk.
  void updateKeyStage();
  // On arrival: the avatar walks on, and the ready popup of stage opens after it (-1: none).
  void setReadyScene(int stage);
  void showHeartPopup();
  void showInfinityPopup();
  // Does nothing.
  void showEventPopup();
  // The stage tutorial overlay from its first step, or from its second half; the farm tutorial
  // overlay; the farm popup leaves its tutorial mode.
  void onTutorial();
  void onTutorial2();
  void onTutorialPlant();
  void onTutorialPlantEnd();
  // The wait popup, then the host's backup 0.5 s later.
  void onBackup();
  // Writes the backup file and hands it to the host for upload.
  void BackupStart();
  // The backup upload ended: done (string 153) or failed (string 187) in the network popup.
  void onEndBackup(bool ok);
  // Before the restore download: the wait popup; after a failed one: string 187.
  void onRestore(bool ok);

  // Do nothing: the snow band's calls, the log-out, the heart request after the build and the
  // scene change (the argument is not used).
  void actionSnow() {}
  void stopSnow() {}
  void onLogout() {}
  void requestHeart() {}
  void nextScene(eng::Node* node) { (void)node; }

  MapScrollLayer* getScrollLayer() const { return scrollLayer; }
  MapUiLayer* getUiLayer() const { return uiLayer; }
  // The overlay of each kind on the map now, the last made when there are several; null when none.
  StageTutorialLayer* getStageTutorial() const;
  PlantTutorialLayer* getPlantTutorial() const;
  NetworkPopup* getNetworkPopup() const { return networkPopup; }
  // The outcome of the last backup told to this map (none yet: empty).
  std::optional<bool> lastBackupResult() const { return lastBackup_; }

 private:
  void createObject();
  void initObject() {}
  void setObject();
  void addObject();
  // The network popup, made and added at z 40 when there is none yet.
  NetworkPopup* networkPopupMade();

  MapScrollLayer* scrollLayer;
  MapUiLayer* uiLayer;
  NetworkPopup* networkPopup;
  std::optional<bool> lastBackup_;
};
