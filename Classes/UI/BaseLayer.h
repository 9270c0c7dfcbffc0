// Base of the tutorial overlays: the scene that owns the overlay.
#pragma once

#include "eng/layer.h"

class BaseScene;

class BaseLayer : public eng::ColorLayer {
 public:
  BaseLayer();
  ~BaseLayer() override;
  // Transparent, window-sized; false when the layer fails.
  bool init() override;

  // Stores the scene that owns the overlay (not owned).
  void setParentScene(BaseScene* scene) { parentScene = scene; }
  BaseScene* getParentScene() const { return parentScene; }

 protected:
  BaseScene* parentScene;
};
