// The world map's tutorial for a new player: fourteen steps in two halves. Steps 0 to 2 caption
// the map, step 3 leaves for the battle tutorial; a fresh overlay runs steps 4 to 12 when the
// battle tutorial comes back, pointing at the game-mode buttons and the shop button of the map's
// top bar, and step 13 stores that the tutorial is done. While it is up it takes every touch on
// the screen; only a touch in its next area moves it on.
#pragma once

#include "Tutorial/TutorialOverlay.h"

class StageTutorialLayer : public TutorialOverlay {
 public:
  // The step that leaves for the battle tutorial, the first of the second half, and the end.
  static constexpr int kBattleStep = 3;
  static constexpr int kSecondHalf = 4;
  static constexpr int kLastStep = 13;

  // A new overlay (autoreleased); null when init fails.
  static StageTutorialLayer* create();
  // An overlay made on first use (held by nothing but this accessor); nothing calls it.
  static StageTutorialLayer* sharedStageTutorialLayer();
  StageTutorialLayer();
  ~StageTutorialLayer() override;
  bool init() override;

  // Takes every touch from now on, and runs step 0 (onStart) or step 4 (onStart2).
  void onStart();
  void onStart2();
  // The next button (or a touch in the next area): one step on.
  void onNext(eng::Object* sender) override;
  // Dims the screen but for the hole: x < 0 dims it all, y < 0 not at all.
  void setCover(const eng::Rect& hole);
  // The current step's start (the finger stopped first) and its settling on the next frame.
  void actionTutorial();
  void actionTutorialEnd();
  // Nothing: the tutorial's end is not reported to the game server.
  void requestTutorial() {}

  int getStep() const { return step; }
  // The area whose touches move the tutorial on (it holds the next button).
  eng::Rect nextArea() const;

 private:
  // Step 3: the flow flag on, off to the battle tutorial.
  void onEnd();
  // Step 13: the flow flag off, the tutorial stored as done, the overlay gone.
  void onEnd2();
  void begin(int first);
  void leave();

  int step;
};
