// The battle's 7 x 5 board: deals pieces, routes touches to them, swaps, finds and fires groups,
// lets the board fall and refill from a reserve, and chains further groups by itself.
#pragma once

#include <vector>

#include "Puzzle/DataPuzzlePiece.h"
#include "Puzzle/PuzzleLayerDelegate.h"
#include "Puzzle/PuzzlePieceDelegate.h"
#include "UI/GameLayer.h"
#include "eng/geometry.h"

namespace eng {
class ClippingNode;
class Sprite;
class Touch;
class TouchAllAtOnceListener;
}  // namespace eng

class PuzzlePiece;

// What the battle's board and its tutorial twin differ in.
struct PuzzleLayerSettings {
  // Background frame; null: "game_stage_bg_%03d_003.png" of the stage's sheet, which the board
  // then loads ("Game/play_stage_0%d").
  const char* backgroundFrame = nullptr;
  // Touches reach the pieces only while the battle scene plays; without, every touch goes to the
  // pieces, each of which decides by its own touch switch.
  bool touchesWhilePlaying = true;
  // Hiding the board also pauses it (its timers, actions and followed touch); without, only the
  // board's pieces are hidden.
  bool pauseWhenHidden = true;
  // Every touch began writes "PuzzleLayer::touchesBegan" to the log.
  bool logTouchesBegan = false;
};

class PuzzleLayer : public GameLayer, private PuzzlePieceDelegate {
 public:
  // Tag of the chain timer, an action run on the layer.
  static constexpr int kChainTimerTag = 1000;
  // Seconds from the last landing of a refill to the next chain step.
  static constexpr float kChainDelay = 0.8f;

  // A new board dealt for the stage in DataGameSetup; null when init fails.
  static PuzzleLayer* create();
  PuzzleLayer();
  explicit PuzzleLayer(const PuzzleLayerSettings& settings);
  ~PuzzleLayer() override;
  bool init() override;
  void update(float dt) override;

  void setDelegate(PuzzleLayerDelegate* listener) { delegate = listener; }
  // Hides (pausing the layer's timers and actions) or shows the board.
  void showPuzzle(bool show);
  // Gives every board piece one kind and searches the board again.
  virtual void setChangeKindAll(int kind);
  // Touch routing: handed to every board piece while the battle is playing.
  void touchesBegan(const std::vector<eng::Touch*>& touches);
  void touchesMoved(const std::vector<eng::Touch*>& touches);
  void touchesEnded(const std::vector<eng::Touch*>& touches);
  void touchesCancelled(const std::vector<eng::Touch*>& touches);
  // Re-seats the piece of cell (col, row): actions stopped, home at the cell, redrawn.
  void setPuzzlePiece(int col, int row);
  // Swipe directions: free neighbours of another kind.
  void setPuzzlePieceDirection(int col, int row);
  void setPuzzlePieceDirectionAll();
  // Every board piece takes touches unless a chain runs.
  virtual void setPuzzlePieceTouch();

  // ---- Matching, firing and chains ------------------------------------------------------
  // Searches every cell, rows from the bottom, then sets the directions.
  void checkAttackReadyAll();
  // Looks for one group at (col, row) and marks it ready.
  void checkAttackReady(int col, int row);
  void setAttackReadyMap(int col, int row);
  bool checkLineMore(int col, int row);
  bool checkSquare(int col, int row);
  bool checkLine(int col, int row);
  // Marks the group of (col, row) attacking; first starts the chain with it.
  void setAttacking(int col, int row, bool first);
  // Fires the group of (col, row): reported, taken off, refilled.
  virtual void setAttack(int col, int row);
  void createMissile(int col, int row);
  void deletePuzzlePiece(int col, int row);
  // One step of the chain (0.8 s after a refill landed).
  void setAutoAttack();
  // Whether any board piece is deleted (link 7).
  bool checkEmpty() const;

  // ---- Gravity, refill and reserve ------------------------------------------------------
  void checkPuzzleLink(eng::Rect area);
  void setCutPuzzleLink(int col, int row);
  virtual void createPuzzleReserve(eng::Rect area);
  void createReservePuzzlePiece(int col, int reserveRow);
  void movePuzzleToEmpty(eng::Rect area);
  void movePuzzleReserve(eng::Rect area);
  void checkPuzzleMoving(eng::Rect area);

  // ---- Reading the board ----------------------------------------------------------------
  PuzzlePiece* getPuzzlePiece(int col, int row) const;
  PuzzlePiece* getReservePiece(int col, int reserveRow) const;
  bool isChainRunning() const { return chainRunning; }
  bool isShown() const { return shown; }
  // The tapped group of the running chain, packed as in onAttackOn.
  const eng::Rect& getAttackRect() const { return attackRect; }
  eng::ClippingNode* getClipNode() const { return clipNode; }

 protected:
  // Kind of the piece dealt to (col, row) when the board is built, column by column.
  virtual int dealKind(int col, int row);
  // Kind of the new piece reserveRow of column col after a group was fired.
  virtual int refillKind(int col, int reserveRow);

 private:
  // PuzzlePieceDelegate, in the order of the board's declarations.
  void onAutoMoved(PuzzlePiece* piece, int col, int row) override;
  void onAttack(PuzzlePiece* piece) override;
  void onReserve(PuzzlePiece* piece, int col, int row) override;
  void onAttacking(PuzzlePiece* piece) override;
  void onChanging(PuzzlePiece* piece, int col, int row) override;
  void onResetMove(PuzzlePiece* piece, int col, int row) override;
  void onMoved(PuzzlePiece* piece, int col, int row) override;

  bool createObjs(int sheet);
  void setObjs();
  void addObjs();
  void actionPuzzlePieceMove(PuzzlePiece* piece, int col, int row);
  // Kind of a new piece: black when r1 mod 10 reaches threshold, else 1..4 (two draws).
  static int drawKind(int threshold);
  PuzzlePiece* makePiece(int kind);
  void playEffect(const char* file);
  // Marks cells x0..x1 x y0..y1 as one ready group (column by column, bottom first).
  void markGroup(int x0, int x1, int y0, int y1, int link);
  // Row walk for a run of n; end early at a gap once the run is long enough.
  bool findRowRun(int row, int n, int& start, int& end) const;
  bool findColumnRun(int col, int n, bool endEarly, int& start, int& end) const;
  bool battleEnded() const;
  // Hands one list of touches to every board piece (fresh table read at each step).
  template <class Fn>
  void dispatchToPieces(const std::vector<eng::Touch*>& touches, Fn fn);
  // Whether touches reach the pieces now (see PuzzleLayerSettings::touchesWhilePlaying).
  bool touchesAllowed() const;
  // The board's one followed touch out of a list (null when absent).
  eng::Touch* followedTouch(const std::vector<eng::Touch*>& touches) const;

  PuzzleLayerSettings settings;
  PuzzleLayerDelegate* delegate;
  bool shown;
  bool chainRunning;
  eng::Rect attackRect;
  eng::ClippingNode* clipNode;
  eng::Sprite* bgSprite;
  PuzzlePiece* pieces[kPuzzleRows][kPuzzleCols];
  PuzzlePiece* reserve[kPuzzleRows][kPuzzleCols];
  bool readyMap[kPuzzleRows][kPuzzleCols];
  unsigned soundId;
  eng::TouchAllAtOnceListener* touchListener;
  int followedTouchId;  // id of the touch the board follows; -1 none
};
