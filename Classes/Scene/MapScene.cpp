#include "Scene/MapScene.h"

#include "Network/JniAndroid.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapUiLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "eng/director.h"
#include "eng/log.h"

namespace {
// Cleared by the destructor, so the next visit builds a new map.
MapScene* s_mapScene = nullptr;
constexpr int kUiZ = 20;
constexpr int kTutorialZ = 30;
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
  removeAllChildren();
  MapUiLayer::Delete();
  if (s_mapScene == this) s_mapScene = nullptr;
}

bool MapScene::init() {
  if (!eng::Scene::init()) return false;
  MapUiLayer* ui = MapUiLayer::sharedMapUiLayer();
  if (ui && !ui->parent()) addChild(ui, kUiZ);
  return true;
}

void MapScene::onTutorial() {
  StageTutorialLayer* overlay = StageTutorialLayer::create();
  overlay->onStart();
  addChild(overlay, kTutorialZ);
}

void MapScene::onTutorial2() {
  StageTutorialLayer* overlay = StageTutorialLayer::create();
  overlay->onStart2();
  addChild(overlay, kTutorialZ);
}

void MapScene::onTutorialPlant() {
  // A second farm button tap while the tutorial runs starts no second one.
  for (eng::Node* child : children())
    if (dynamic_cast<PlantTutorialLayer*>(child)) return;
  PlantTutorialLayer* overlay = PlantTutorialLayer::create();
  overlay->onStart();
  addChild(overlay, kTutorialZ);
}

void MapScene::onTutorialPlantEnd() { MapUiLayer::sharedMapUiLayer()->onPlantTutorialEnd(); }

void MapScene::BackupStart() { JniAndroid::sharedJniAndroid()->requestBackupData(); }

void MapScene::onEndBackup(bool ok) {
  lastBackup_ = ok;
  eng::log("MapScene: backup %s", ok ? "done" : "failed");
}

void MapScene::startChallenge() {
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetBattle, 2, 0));
}

void MapScene::updateKeyStage() { eng::log("MapScene::updateKeyStage"); }
