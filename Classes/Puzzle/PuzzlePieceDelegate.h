// Listener of a puzzle piece: drags, taps and the ends of its movements (the board layer).
#pragma once

class PuzzlePiece;

// Every operation defaults to doing nothing. (col, row) is a board cell, which may lie outside
// the board for onResetMove.
class PuzzlePieceDelegate {
 public:
  // The neighbour at (col, row) that a drag of piece had slid into piece's cell goes home.
  virtual void onResetMove(PuzzlePiece* piece, int col, int row) {}
  // A drag of piece now points at (col, row): that neighbour slides in as a preview.
  virtual void onChanging(PuzzlePiece* piece, int col, int row) {}
  // The drag was released far enough: piece and the neighbour at (col, row) swap.
  virtual void onMoved(PuzzlePiece* piece, int col, int row) {}
  // piece finished falling and stands at (col, row).
  virtual void onAutoMoved(PuzzlePiece* piece, int col, int row) {}
  // Fire piece's group without starting a chain (no piece sends it).
  virtual void onAttack(PuzzlePiece* piece) {}
  // A new piece finished dropping in from the reserve and stands at (col, row).
  virtual void onReserve(PuzzlePiece* piece, int col, int row) {}
  // The player tapped the ready piece: fire its group as the first of a chain.
  virtual void onAttacking(PuzzlePiece* piece) {}

 protected:
  ~PuzzlePieceDelegate() = default;
};
