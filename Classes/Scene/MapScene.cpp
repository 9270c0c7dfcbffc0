#include "Scene/MapScene.h"

#include "Network/JniAndroid.h"
#include "Scene/LoadingScene.h"
#include "eng/director.h"
#include "eng/log.h"

namespace {
// Cleared by the destructor, so the next visit builds a new map.
MapScene* s_mapScene = nullptr;
}  // namespace

MapScene* MapScene::getInstance() {
  if (!s_mapScene) {
    s_mapScene = new MapScene();
    s_mapScene->init();
    s_mapScene->autorelease();
  }
  return s_mapScene;
}

MapScene* MapScene::existingInstance() { return s_mapScene; }

MapScene::MapScene() : lastBackup_() {}

MapScene::~MapScene() {
  if (s_mapScene == this) s_mapScene = nullptr;
}

bool MapScene::init() { return eng::Scene::init(); }

void MapScene::BackupStart() { JniAndroid::sharedJniAndroid()->requestBackupData(); }

void MapScene::onEndBackup(bool ok) {
  lastBackup_ = ok;
  eng::log("MapScene: backup %s", ok ? "done" : "failed");
}

void MapScene::startChallenge() {
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetBattle, 2, 0));
}

void MapScene::updateKeyStage() { eng::log("MapScene::updateKeyStage"); }

void MapScene::onTutorial() { eng::log("MapScene::onTutorial"); }
