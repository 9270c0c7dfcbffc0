#include "Scene/LoadingScene.h"

#include "Battle/GameScene.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/ptr.h"
#include "eng/scene.h"

eng::Scene* LoadingScene::scene(int target, int option, int value) {
  eng::Scene* root = eng::Scene::create();
  auto* layer = new LoadingScene();
  if (layer->init(target, option, value)) {
    root->addChild(layer);
    layer->release();
  } else {
    delete layer;
  }
  return root;
}

LoadingScene::LoadingScene() : target(0), option(0), value(0) {}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init(int nextTarget, int nextOption, int nextValue) {
  if (!eng::Layer::init()) return false;
  target = nextTarget;
  option = nextOption;
  value = nextValue;
  scheduleOnce(&LoadingScene::GoNextScene, kWaitSeconds);
  return true;
}

void LoadingScene::GoNextScene(float) {
  if (target != kTargetBattle) {
    eng::log("LoadingScene::GoNextScene target %d has no scene here", target);
    return;
  }
  GameScene* game = GameScene::sharedScene();
  if (option == 2)
    game->setInfiniteMode();
  else if (option == 1)
    game->restartGame();
  // The engine's transitions run between scenes: the battle root goes into one of its own.
  eng::Ptr<GameScene> keep(game);
  if (game->parent()) game->removeFromParent(false);
  eng::Scene* next = eng::Scene::create();
  next->addChild(game);
  eng::Director::instance().replaceScene(eng::FadeTransition::create(0.1f, next));
}
