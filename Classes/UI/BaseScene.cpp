/*
 * Empties the event dispatcher when a scene starts, then registers the back-key listener, which
 * the clearing would otherwise remove. A derived scene must likewise add its listeners after
 * BaseScene::init.
 */
#include "UI/BaseScene.h"

#include "Network/JniAndroid.h"
#include "eng/director.h"

BaseScene::BaseScene() : lastEffectId(0) {}

BaseScene::~BaseScene() {
  // The key listener's callback captures this scene, so it must not outlive it.
  if (eng::Director* director = eng::Director::current()) director->eventDispatcher().removeForNode(this);
}

void BaseScene::update(float) {}

bool BaseScene::init() {
  if (!eng::ColorLayer::init()) return false;
  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
  events.removeAll();
  eng::KeyboardListener* keys = eng::KeyboardListener::create();
  keys->onKeyReleased = [this](eng::KeyCode code) { onKeyReleased(code); };
  events.addWithSceneGraphPriority(keys, this);
  return true;
}

void BaseScene::onKeyReleased(eng::KeyCode code) {
  if (code == eng::KeyCode::Back) JniAndroid::sharedJniAndroid()->onBackPressed();
}
