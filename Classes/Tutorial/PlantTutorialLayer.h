// The farm's tutorial, the first time the player opens the farm: seventeen steps over the farm
// popup that caption it, make the player sow pot 1 through the seed popup, ripen the plant at
// once, harvest it and close the harvest popup, and end with one repair item. It dims nothing:
// its holes decide only which touches reach the popups below, and at four steps the touch passes
// through to the farm button under the hole.
#pragma once

#include "Tutorial/TutorialOverlay.h"

class PlantTutorialLayer : public TutorialOverlay {
 public:
  // The steps whose hole passes a touch through (pot 1's sow, the seed's buy, pot 1's harvest,
  // the harvest's OK), the one that ripens the plant, and the end.
  static constexpr int kSowStep = 5;
  static constexpr int kBuyStep = 8;
  static constexpr int kRipenStep = 11;
  static constexpr int kHarvestStep = 12;
  static constexpr int kOkStep = 13;
  static constexpr int kLastStep = 16;

  // A new overlay (autoreleased); null when init fails.
  static PlantTutorialLayer* create();
  // An overlay made on first use (held by nothing but this accessor); nothing calls it.
  static PlantTutorialLayer* sharedPlantTutorialLayer();
  PlantTutorialLayer();
  ~PlantTutorialLayer() override;
  bool init() override;
  // Entering the scene, it takes every touch first (passing some on, below).
  void onEnter() override;

  // Step 0.
  void onStart();
  // The next button (or a touch in a pass-through hole): one step on, counted in Globaldata.
  void onNext(eng::Object* sender) override;
  // Places the (transparent) panels around the hole: x < 0 covers all, y < 0 nothing.
  void setCover(const eng::Rect& hole);
  void actionTutorial();
  void actionTutorialEnd();
  // Nothing: the tutorial's end is not reported to the game server.
  void requestTutorialPlant() {}

  int getStep() const { return step; }
  // Where a touch is let through at the current step (the next area where it holds no hole).
  eng::Rect stepArea() const;
  // How far the popups lift their 640 x 960 content: (visible height - 960) / 2.
  float getOffsetY() const { return offsetY; }

 protected:
  std::uint8_t coverAlpha() const override { return 0; }
  float textY() const override { return 620; }

 private:
  // Step 16: one repair item, the tutorial stored as done, the farm out of its tutorial mode.
  void onEnd();
  bool onTouchBegan(eng::Touch* touch);

  float offsetY;
  int step;
};
