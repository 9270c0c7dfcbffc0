#include "Scene/MapUiLayer.h"

#include "Data/UserData.h"
#include "Popup/HeartPopup.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {
MapUiLayer* s_mapUiLayer = nullptr;
}  // namespace

MapUiLayer* MapUiLayer::sharedMapUiLayer() {
  if (!s_mapUiLayer) {
    s_mapUiLayer = create();
    if (s_mapUiLayer) {
      s_mapUiLayer->retain();
      eng::registerResetHook([] { Delete(); });
    }
  }
  return s_mapUiLayer;
}

void MapUiLayer::Delete() {
  MapUiLayer* layer = s_mapUiLayer;
  if (!layer) return;
  s_mapUiLayer = nullptr;
  layer->removeAllChildren();
  layer->removeFromParent();
  layer->release();
}

MapUiLayer* MapUiLayer::create() { return eng::createObject<MapUiLayer>(); }

MapUiLayer::MapUiLayer() : heartPopup(nullptr) {}

MapUiLayer::~MapUiLayer() {
  if (s_mapUiLayer == this) s_mapUiLayer = nullptr;
}

bool MapUiLayer::init() { return eng::Layer::init(); }

void MapUiLayer::showHeartPopup() {
  if (!heartPopup) {
    heartPopup = HeartPopup::create();
    if (!heartPopup) return;
    heartPopup->setVisible(false);
    addChild(heartPopup, HeartPopup::kZOrder);
  }
  heartPopup->setShow(true);
}

void MapUiLayer::onGameChangeMode() {
  UserData* user = UserData::getInstance();
  const int mode = user->getgamemode();
  if (mode == 0 || mode == 1) user->setgamemode(1 - mode);
}

void MapUiLayer::setShopKind(int tab) { eng::log("MapUiLayer::setShopKind %d: no shop is open", tab); }

void MapUiLayer::updateData() {}
