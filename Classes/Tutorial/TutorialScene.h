// The battle tutorial's scene: a scene root made on first use and held in a static pointer,
// which its destructor clears. This is the minimal form the loading scene needs until the
// scripted tutorial battle is built in it.
#pragma once

#include "UI/BaseScene.h"

class TutorialScene : public BaseScene {
 public:
  // The scene root, made on the first call (autoreleased: the caller that shows it holds it).
  static TutorialScene* sharedScene();
  // The scene root, or null (never made here).
  static TutorialScene* existingScene();
  TutorialScene();
  ~TutorialScene() override;
  bool init() override;
};
