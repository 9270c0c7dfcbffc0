// The first scene of the game: the logos and the version check.
#pragma once

#include "UI/BaseScene.h"
#include "eng/scene.h"

class LogoScene : public BaseScene {
 public:
  // A new scene holding a new logo screen layer.
  static eng::Scene* scene();
  // A new autoreleased logo screen layer.
  static LogoScene* create();

  LogoScene();
  bool init() override;
};
