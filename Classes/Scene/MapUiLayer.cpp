#include "Scene/MapUiLayer.h"

#include "Data/UserData.h"
#include "Popup/PlantPopup.h"
#include "Scene/MapScene.h"
#include "UI/UiSound.h"
#include "eng/reset_hooks.h"

namespace {
MapUiLayer* s_mapUiLayer = nullptr;
constexpr int kFarmZ = 20;
}  // namespace

MapUiLayer* MapUiLayer::sharedMapUiLayer() {
  if (!s_mapUiLayer) {
    eng::releaseAtReset(s_mapUiLayer);
    s_mapUiLayer = new MapUiLayer();
    s_mapUiLayer->init();
  }
  return s_mapUiLayer;
}

void MapUiLayer::Delete() {
  MapUiLayer* layer = s_mapUiLayer;
  s_mapUiLayer = nullptr;
  if (layer) layer->release();
}

MapUiLayer::MapUiLayer() : plantPopup(nullptr) {}

MapUiLayer::~MapUiLayer() {
  if (s_mapUiLayer == this) s_mapUiLayer = nullptr;
}

void MapUiLayer::onPlant(eng::Object*) {
  UiSound::playButton();
  if (!plantPopup) {
    plantPopup = PlantPopup::create();
    plantPopup->setDelegate(this);
    plantPopup->setVisible(false);
    addChild(plantPopup, kFarmZ);
  }
  plantPopup->setShow(true);
  if (UserData::getInstance()->getisTutorialPlant()) return;
  plantPopup->setTutorial(true);
  MapScene::getInstance()->onTutorialPlant();
}

void MapUiLayer::onPlantTutorialEnd() {
  if (plantPopup) plantPopup->setTutorial(false);
}
