/*
 * Clears the scene pointer and sound id in both the constructor and init, so setParentScene has to
 * come after init.
 */
#include "UI/GameLayer.h"

#include "eng/log.h"

GameLayer::GameLayer() : parentScene(nullptr), lastEffectId(0) {}

GameLayer::~GameLayer() { eng::log("GameLayer::~GameLayer()"); }

bool GameLayer::init() {
  if (!eng::ColorLayer::init()) return false;
  lastEffectId = 0;
  parentScene = nullptr;
  return true;
}
