// The world-map scene: one instance per visit to the map, reached through getInstance(). (What the
// host bridge calls of it; the map itself is built with the scenes.)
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
  ~MapScene() override;
  bool init() override;

  // Writes the backup file and hands it to the host for upload.
  void BackupStart();
  // The backup upload ended: ok or failed.
  void onEndBackup(bool ok);
  // The infinity battle, through the loading scene.
  void startChallenge();
  // Opens the fog of every open key gate (the map's blocks come with the world map).
  void updateKeyStage();
  // Starts the stage tutorial overlay (it comes with the tutorials).
  void onTutorial();
  // The outcome of the last backup told to this map (none yet: empty).
  std::optional<bool> lastBackupResult() const { return lastBackup_; }

 private:
  std::optional<bool> lastBackup_;
};
