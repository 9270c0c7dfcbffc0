#include "Scene/LogoScene.h"

#include "eng/object.h"

eng::Scene* LogoScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  LogoScene* layer = LogoScene::create();
  if (scene && layer) scene->addChild(layer, 0, 0);
  return scene;
}

LogoScene* LogoScene::create() {
  return eng::createObject<LogoScene>();
}

LogoScene::LogoScene() = default;

bool LogoScene::init() {
  return BaseScene::init();
}
