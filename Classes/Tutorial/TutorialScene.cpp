#include "Tutorial/TutorialScene.h"

namespace {
TutorialScene* s_scene = nullptr;
}  // namespace

TutorialScene* TutorialScene::sharedScene() {
  if (!s_scene) s_scene = eng::createObject<TutorialScene>();
  return s_scene;
}

TutorialScene* TutorialScene::existingScene() { return s_scene; }

TutorialScene::TutorialScene() = default;

TutorialScene::~TutorialScene() {
  if (s_scene == this) s_scene = nullptr;
}

bool TutorialScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(0, 0, 0));
  setOpacity(255);
  return true;
}
