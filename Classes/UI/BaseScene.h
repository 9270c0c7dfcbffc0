// Root layer of a scene. (The part the battle's board side needs: the colour layer and the id of
// the effect sound the scene last started; the back-key handling comes with the UI kit.)
#pragma once

#include "eng/layer.h"

class BaseScene : public eng::ColorLayer {
 public:
  BaseScene();
  ~BaseScene() override;
  // Transparent, the size of the window.
  bool init() override;

 protected:
  unsigned lastEffectId;  // id of the effect sound the scene last started; 0 none
};
