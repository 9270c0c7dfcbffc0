// The battle scene, as far as the board needs it: the playing flag that lets touches reach the
// board, the stop-turn switch the board clears at the end of a chain, the end of the battle, and
// the board's listener (turns and combos). The battlefield, the HUD, the texts and the sounds of
// the full battle come with the battle layer.
#pragma once

#include "Puzzle/PuzzleLayerDelegate.h"
#include "UI/BaseScene.h"

class PuzzleLayer;

class GameScene : public BaseScene, private PuzzleLayerDelegate {
 public:
  // Node tag of the battle scene.
  static constexpr int kSceneTag = 500000000;
  // Seconds per turn of the clock in time mode.
  static constexpr float kTurnInterval = 1.4f;

  // The scene, made (autoreleased, not held) on first call; the next call after it is gone makes
  // a new one.
  static GameScene* sharedScene();
  GameScene();
  ~GameScene() override;
  bool init() override;
  // Per-frame step: the time-mode turn clock.
  void update(float dt) override;

  // Sets up a stage battle: a new board; play starts 2.9 s later.
  void restartGame();
  // Play begins: touches reach the board and the turn clock runs.
  void startGame();
  // Pauses (hides the board, stops the clock) or resumes.
  void setPause(bool pause);
  // The stop-turn switch: while on, the clock does not run.
  void setStopTurn(bool stop) { stopTurn = stop; }
  // Passes the roulette's result to the board.
  void setChangeKindAll(int kind);
  // End of a stage battle: nothing is stepped any more and the board's actions stop.
  void onGameEnd(bool win);

  // True from the end of the start sequence until the next set-up.
  bool isPlaying() const { return playing; }
  bool isStopTurn() const { return stopTurn; }
  bool isPaused() const { return paused; }
  bool isGameEnded() const { return ended; }
  PuzzleLayer* getPuzzleLayer() const { return puzzleLayer; }

 private:
  void onTurnUp(PuzzleLayer* layer) override;
  void onAttackOn(PuzzleLayer* layer, int kind, int link, const eng::Rect& cells) override;
  void onComboUp(PuzzleLayer* layer) override;

  void readyGame(float dt);
  void startGameAfterTexts(float dt);
  void deallocGame();
  void createObject();
  void initObject();
  void setObject();
  void addObject();

  bool playing;
  float turnInterval;
  float turnTimer;
  bool paused;
  bool stopTurn;
  bool win;
  bool ended;
  PuzzleLayer* puzzleLayer;  // a child of the scene, not owned here
};
