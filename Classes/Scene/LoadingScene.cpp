#include "Scene/LoadingScene.h"

#include "eng/log.h"
#include "eng/scene.h"

eng::Scene* LoadingScene::scene(int target, int option, int value) {
  eng::Scene* scene = eng::Scene::create();
  if (LoadingScene* layer = create(target, option, value)) scene->addChild(layer);
  return scene;
}

LoadingScene* LoadingScene::create(int target, int option, int value) {
  auto* layer = new LoadingScene();
  layer->target = target;
  layer->option = option;
  layer->value = value;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

LoadingScene::LoadingScene() : target(0), option(0), value(0) {}

bool LoadingScene::init() {
  if (!eng::Layer::init()) return false;
  eng::log("LoadingScene::scene target %d option %d value %d", target, option, value);
  return true;
}
