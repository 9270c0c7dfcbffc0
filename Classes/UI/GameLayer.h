// Base of the battle layers (board, battlefield, HUD and their tutorial variants): the owning scene
// and the id of the effect sound the layer last started.
#pragma once

#include "eng/layer.h"

class BaseScene;

class GameLayer : public eng::ColorLayer {
 public:
  GameLayer();
  // Logs "GameLayer::~GameLayer()".
  ~GameLayer() override;
  // No owning scene, no effect sound; false when the layer fails.
  bool init() override;

  // Stores the scene that owns the layer (not owned).
  void setParentScene(BaseScene* scene) { parentScene = scene; }
  BaseScene* getParentScene() const { return parentScene; }

 protected:
  BaseScene* parentScene;
  unsigned lastEffectId;  // id of the effect sound the layer last started; 0 none
};
