#include "UI/BaseScene.h"

BaseScene::BaseScene() : lastEffectId(0) {}

BaseScene::~BaseScene() = default;

bool BaseScene::init() {
  return eng::ColorLayer::init();
}
