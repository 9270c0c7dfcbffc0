// The battle tutorial's scene: a battle on the battle screen (the tutorial's board, battlefield
// and HUD) under the tutorial overlay, built and started at once, with a 1.5 s clock and no end of
// its own. It runs the battle scene's frame (turns, missiles from fired groups, combos, rocket,
// pause) and the game side of the script: as each step begins it unlocks what the step asks for,
// a turn in a swipe step moves the script on, and the step's event runs the step's end.
#pragma once

#include "Battle/GameScene.h"
#include "Tutorial/BattleTutorialScript.h"
#include "Tutorial/GameTutorialLayerDelegate.h"
#include "Tutorial/TPuzzleLayerDelegate.h"

class GameTutorialLayer;
class TBattleLayer;
class TGameHudLayer;
class TPuzzleLayer;

class TutorialScene : public GameScene, private TPuzzleLayerDelegate, private GameTutorialLayerDelegate {
 public:
  // Node tag of the tutorial scene.
  static constexpr int kTutorialSceneTag = 700000000;
  // Seconds between a fired group and the script's step end; between two forced turns; from the
  // wind's or the roulette's tab opening to its button.
  static constexpr float kAfterFire = 1.8f;
  static constexpr float kForcedTurnGap = 0.4f;
  static constexpr float kHandOver = 0.8f;
  // z of the overlay.
  static constexpr int kOverlayZ = 50;

  // The scene, made (autoreleased, not held) on first call; the next call after it is gone makes
  // a new one.
  static TutorialScene* sharedScene();
  // A new scene, built and started (autoreleased); null when init fails.
  static TutorialScene* create();
  TutorialScene();
  // Releases the HUD and clears the shared pointer.
  ~TutorialScene() override;
  // The battle values reset, then the board, battlefield, HUD, texts and overlay built and wired,
  // and the tutorial started.
  bool init() override;

  // One turn: CURRENT_TURN + 1, then the current step's turn calls.
  void onTurnUp();
  // The tutorial does not restart.
  void restartGame() override {}
  // The item tab and every piece locked, the overlay at step 0, then the battle scene's start.
  void startGame() override;

  // ---- Script ----
  // The overlay's current step.
  int getTutorialNumber() const;
  // The current step's end calls (the event the step waited for has come).
  void actionTutorialEnd();
  // The wind step's and the roulette step's hand-overs, when the item tab opens: the tab and the
  // finger stopped, then 0.8 s later only the wind's (roulette's) button unlocked under a hole.
  void actionTutorialEnd28_1();
  void actionTutorialStart28_1();
  void actionTutorialEnd30_1();
  void actionTutorialStart30_1();
  // The roulette opened: the cover and the caption hidden; then nothing.
  void actionTutorialEnd30_2();
  void actionTutorialStart30_2() {}

  GameTutorialLayer* getTutorialLayer() const { return overlay; }
  TPuzzleLayer* getTPuzzleLayer() const { return board; }
  TBattleLayer* getTBattleLayer() const { return field; }
  TGameHudLayer* getTGameHudLayer() const { return hud; }

 private:
  void onTurnUp(PuzzleLayer* layer) override;
  void onTurnUp(TPuzzleLayer* layer) override;
  void onAttackOn(TPuzzleLayer* layer, int kind, int link, const eng::Rect& cells) override;
  void onComboUp(TPuzzleLayer* layer) override;
  void onNext(GameTutorialLayer* layer, int step) override;

  void createObject();
  void initObject();
  void setObject();
  void addObject();
  // Runs the script's calls in order.
  void run(const BattleTutorialScript::Calls& calls);
  // n turns 0.4 s apart, the first at once; then the next button when `thenNext`.
  void forcedTurns(int n, bool thenNext);
  // A tab opening of the wind or the roulette step: the tab and the finger stopped, the cover
  // hidden, and `then` 0.8 s later.
  void handOver(void (TutorialScene::*then)());
  // Only item button `item` works, under a hole at x holeX in the open item tab.
  void showItem(float holeX, int item);

  TPuzzleLayer* board;
  TBattleLayer* field;
  TGameHudLayer* hud;
  GameTutorialLayer* overlay;
};
