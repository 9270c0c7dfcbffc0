// The battle tutorial's overlay, over the whole tutorial battle at z 50: it counts the steps 0 to
// 37 and, by the script's rows, dims the screen around a hole, shows captions, the finger's drag
// or tap and the blinking next button; it tells the scene as each step begins, grants the one-time
// reward in the last step and after it leaves for the world map.
#pragma once

#include "Tutorial/TutorialOverlay.h"

class GameTutorialLayerDelegate;

class GameTutorialLayer : public TutorialOverlay {
 public:
  // Steps 0 to kLastStep.
  static constexpr int kLastStep = 37;
  // The two dimmed bands: the board's and the screen below the fence line.
  static constexpr eng::Rect kBoardBand{58, 8, 527, 376};
  static constexpr eng::Rect kLowerBand{0, 0, 640, 410};
  // Request that reports the reward to the game server.
  static constexpr int kRequestTutorial = 39;

  // A new overlay (autoreleased); null on failure.
  static GameTutorialLayer* create();
  // The overlay being shown; one is made (held by nothing but this accessor) when there is none.
  static GameTutorialLayer* sharedGameTutorialLayer();
  GameTutorialLayer();
  ~GameTutorialLayer() override;
  bool init() override;

  void setDelegate(GameTutorialLayerDelegate* listener) { delegate = listener; }
  int getTutorialNumber() const { return tutorialNumber; }

  // Step 0: the player's game mode (kept for the end) becomes turn mode, and the step runs.
  void onStart();
  // Next button: the cover and the button hidden, one step on (past the last: the world map), the
  // step's start, then the listener told.
  void onNext(eng::Object* sender) override;
  // The cover hidden and the next button shown.
  void onNextOn();
  // onNext without a tap.
  void onNextTutorial() { onNext(nullptr); }
  // The finger stopped and hidden, and the cover hidden.
  void stopFinger();
  // Dims the board band, or the lower band, but for rect: x < 0 hides the panels (and sets the
  // left one, hidden, to the whole screen); y < 0 hides them too on the board band.
  void setCover(const eng::Rect& rect);
  void setCover2(const eng::Rect& rect);
  // The current step's start (after the finger is stopped) and its settling.
  void actionTutorial();
  void actionTutorialEnd();
  // Reports the reward: request 39 with "kakao_id" and "tutorial_type" "item".
  void requestTutorialItem();
  // Unreached: the overlay leaves and the map comes with the stage-tutorial flag set.
  void onEnd();

 private:
  // The reward, once per player: one of each item, reported; then the stored game mode back.
  void giveReward();
  void dragFinger(eng::Vec2 from, eng::Vec2 to);
  void tapFinger(eng::Vec2 at, float delay);

  int tutorialNumber;
  GameTutorialLayerDelegate* delegate;
  int gameModeBefore;  // the player's game mode when the tutorial started
};
