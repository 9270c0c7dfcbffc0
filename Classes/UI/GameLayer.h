// Base of the battle layers (board, battlefield, HUD): the owning scene and the layer's last
// effect sound.
#pragma once

#include "eng/layer.h"

class BaseScene;

class GameLayer : public eng::ColorLayer {
 public:
  GameLayer();
  ~GameLayer() override;
  // No owning scene, no effect sound.
  bool init() override;

  // Stores the scene that owns the layer (not owned).
  void setParentScene(BaseScene* scene) { parentScene = scene; }
  BaseScene* getParentScene() const { return parentScene; }

 protected:
  BaseScene* parentScene;
  unsigned lastEffectId;  // id of the effect sound the layer last started; 0 none
};
