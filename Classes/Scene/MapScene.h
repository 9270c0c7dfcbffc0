// The world-map scene: one instance per visit to the map, reached through getInstance(). (What the
// host bridge and the map tutorials call of it, over the map's interface layer; the map itself is
// built with the scenes.)
#pragma once

#include <optional>

#include "eng/scene.h"

class MapScene : public eng::Scene {
 public:
  // The current map scene; makes one when there is none (autoreleased; the caller that shows it
  // takes its reference).
  static MapScene* getInstance();
  // The current map scene, or null when no map is up (it is never made here).
  static MapScene* existingInstance();

  MapScene();
  // Releases the map's interface layer.
  ~MapScene() override;
  // The map's interface layer at z 20 (unless it is elsewhere already).
  bool init() override;

  // The stage map tutorial over the map at z 30: from its start, or its second half.
  void onTutorial();
  void onTutorial2();
  // The farm tutorial over the map at z 30, unless one is up already.
  void onTutorialPlant();
  // The farm tutorial ended: the farm popup leaves its tutorial mode.
  void onTutorialPlantEnd();

  // Writes the backup file and hands it to the host for upload.
  void BackupStart();
  // The backup upload ended: ok or failed.
  void onEndBackup(bool ok);
  // The infinity battle, through the loading scene.
  void startChallenge();
  // Opens the fog of every open key gate (the map's blocks come with the world map).
  void updateKeyStage();
  // The outcome of the last backup told to this map (none yet: empty).
  std::optional<bool> lastBackupResult() const { return lastBackup_; }

 private:
  std::optional<bool> lastBackup_;
};
