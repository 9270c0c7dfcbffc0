// The battle tutorial's board: the battle board dealt from fixed tables and refilled from a fixed
// table, whose pieces take touches only as the tutorial's script unlocks them one by one. Firing
// a group hides the overlay's caption and locks every piece; the roulette's result also moves the
// script on and resumes the scene; hiding the board hides its pieces only.
#pragma once

#include "Puzzle/PuzzleLayer.h"
#include "Puzzle/PuzzleLayerDelegate.h"

class TPuzzleLayerDelegate;

class TPuzzleLayer : public PuzzleLayer, private PuzzleLayerDelegate {
 public:
  // Board at the start, [row][column], row 0 at the bottom; kinds 1 red, 2 blue, 3 green,
  // 4 orange, 6 black.
  static const int TUTORIAL_PUZZLE_START[kPuzzleRows][kPuzzleCols];
  // Board of the script's second layout.
  static const int TUTORIAL_PUZZLE_CHANGE[kPuzzleRows][kPuzzleCols];
  // Refill kinds: row j gives the new pieces j of each column. A group spanning all seven columns
  // moves the rows down one (row 4 takes the new row 0). Dealt afresh with every board.
  static int TUTORIAL_RPUZZLE_1[kPuzzleRows][kPuzzleCols];
  static const int TUTORIAL_RPUZZLE_1_DEAL[kPuzzleRows][kPuzzleCols];

  // A new board (autoreleased); null when init fails.
  static TPuzzleLayer* create();
  TPuzzleLayer();
  ~TPuzzleLayer() override;
  // The battle board's build from the start table; the refill table dealt afresh.
  bool init() override;

  void setDelegate(TPuzzleLayerDelegate* listener) { tutorialDelegate = listener; }
  // Does nothing.
  void setTutorial() {}

  // ---- Script operations ----
  // No board piece takes touches.
  void setPuzzlePieceAllDisable();
  // The piece of (col, row) takes touches; a direction other than -1 replaces its swipe mask.
  void setPuzzlePieceTouchEnable(int col, int row, int direction);
  // Every piece freed and dealt from the second layout; the board searched again.
  void changePuzzle();
  // The battle board's turn into one kind, then the script's step end and the scene resumed.
  void setChangeKindAll(int kind) override;

  // ---- The battle board's rules the tutorial changes ----
  // Nothing: only the script unlocks pieces.
  void setPuzzlePieceTouch() override {}
  // Hides the overlay's caption, fires as the battle board does, then locks every piece.
  void setAttack(int col, int row) override;
  // The battle board's refill, then the table's shift after a group of all seven columns.
  void createPuzzleReserve(eng::Rect area) override;

 protected:
  int dealKind(int col, int row) override;
  int refillKind(int col, int reserveRow) override;

 private:
  // The board's reports handed to the tutorial listener.
  void onTurnUp(PuzzleLayer* layer) override;
  void onAttackOn(PuzzleLayer* layer, int kind, int link, const eng::Rect& cells) override;
  void onComboUp(PuzzleLayer* layer) override;

  TPuzzleLayerDelegate* tutorialDelegate;
};
