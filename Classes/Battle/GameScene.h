// The battle screen's root and the conductor of one battle: builds the board, the battlefield and
// the HUD, plays the ready and start texts, runs the per-frame step with the turn clock, turns
// fired groups into missiles, runs the rocket item and plays the end of the battle.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "Puzzle/PuzzleLayerDelegate.h"
#include "UI/BaseScene.h"

namespace eng {
class Sprite;
}

class BattleLayer;
class GameHudLayer;
class PuzzleLayer;

// What the battle scene and its tutorial twin differ in.
struct GameSceneSettings {
  // Node tag of the scene.
  int sceneTag = 500000000;
  // Seconds per turn of the clock in time mode.
  float turnInterval = 1.4f;
  // Seconds the rocket banner rests on screen between sliding in and out.
  float rocketBannerHold = 0.6f;
};

class GameScene : public BaseScene, private PuzzleLayerDelegate, private ManagerGameServerDelegate {
 public:
  // Node tag of the battle scene.
  static constexpr int kSceneTag = 500000000;
  // z orders of the scene's children.
  static constexpr int kBackgroundZ = 0;
  static constexpr int kBoardZ = 10;
  static constexpr int kBattleZ = 20;
  static constexpr int kHudZ = 30;
  static constexpr int kTextZ = 30;

  // The scene, made (autoreleased, not held) on first call; the next call after it is gone makes
  // a new one.
  static GameScene* sharedScene();
  GameScene();
  explicit GameScene(const GameSceneSettings& settings);
  ~GameScene() override;
  bool init() override;
  // Per-frame step: the time-mode turn clock, then the battlefield, the board and the HUD.
  void update(float dt) override;

  // Sets up a stage battle for STAGE_NUMBER; play starts 2.9 s later.
  virtual void restartGame();
  // Sets up an infinity battle over a new infinity spawn list.
  void setInfiniteMode();
  bool getInfiniteMode() const { return infinite; }
  // Pauses (hides the board, stops the clock) or resumes; the layers keep stepping.
  void setPause(bool pause);
  // The stop-turn switch: while on, the clock does not run.
  void setStopTurn(bool stop) { stopTurn = stop; }
  // Passes the roulette's result to the board.
  void setChangeKindAll(int kind);
  // Starts the rocket item for lane 0..6: its banner, then the rocket.
  void readyRocket(int lane);
  // The whole scene shakes: 3 points right and back in 0.1 s, 12 times.
  void shakeScene();
  // End of a stage battle (win or loss) and of an infinity battle.
  void onGameEnd(bool win);
  void onInfinityEnd(bool win);

  // Steps of the start sequence, the rocket and the end (timers and action call-backs).
  void readyGame(float dt);
  void actionStartGame();
  // Play begins: touches reach the board and the per-frame step runs.
  virtual void startGame();
  // The rocket of the banner run started for lane.
  void fireRocket(int lane);
  void onHeartAction();
  void gameOver();
  void InfinityOver();

  // Releases and clears the singleton pointer; never called in play.
  static void destroyInstance();
  // Replaces the running scene with node when it is a scene; never called in play.
  void nextScene(eng::Node* node);
  int getInfinityStageNum() const { return infinityStage; }

  // True from the end of the start sequence until the next set-up.
  bool isPlaying() const { return playing; }
  bool isStopTurn() const { return stopTurn; }
  bool isPaused() const { return paused; }
  bool isGameEnded() const { return ended; }
  bool getWin() const { return win; }
  float getTurnTimer() const { return turnTimer; }
  PuzzleLayer* getPuzzleLayer() const { return puzzleLayer; }
  BattleLayer* getBattleLayer() const { return battleLayer; }
  GameHudLayer* getHudLayer() const { return hudLayer; }

 protected:
  // The turn, the score and the star scores at 0; the clock at its interval and 0; no pause,
  // stop, result or end.
  void resetPlay();
  // The board's reports: a turn, a fired group turned into missiles and its text, one more combo.
  void onTurnUp(PuzzleLayer* layer) override;
  void onAttackOn(PuzzleLayer* layer, int kind, int link, const eng::Rect& cells) override;
  void onComboUp(PuzzleLayer* layer) override;
  // The ready, start, fail and clear texts and the rocket banner, made and placed off screen at
  // the left.
  void createTexts();
  void placeTexts();
  // Gives the board, the battlefield and the HUD this scene as parent.
  void setObject();
  // Adds the background, the three layers and the texts at their z orders.
  void addObject();

 private:
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;

  void setUp(bool infinity);
  void deallocGame();
  void createObject();
  void initObject();
  // A text slides in, waits and slides out, then `then` runs.
  void runText(eng::Sprite* text, float slide, float wait, void (GameScene::*then)());
  void playEffect(const char* file);
  void endBattle(bool result, bool infinity);
  // Adds the battle's kill counts to the player's.
  void handOverKills();

 protected:
  GameSceneSettings settings;
  bool playing;
  float turnInterval;
  float turnTimer;
  bool paused;
  bool stopTurn;
  bool win;
  bool ended;
  bool infinite;
  int infinityStage;
  int rocketLane;
  eng::Sprite* background;
  eng::Sprite* readyText;
  eng::Sprite* startText;
  eng::Sprite* failText;
  eng::Sprite* clearText;
  eng::Sprite* rocketBanner;
  BattleLayer* battleLayer;  // children of the scene, not owned here
  PuzzleLayer* puzzleLayer;
  GameHudLayer* hudLayer;
};
