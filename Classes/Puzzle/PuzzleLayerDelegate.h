// Listener of the board layer: turns, fired groups and combos (the battle scene).
#pragma once

#include "eng/geometry.h"

class PuzzleLayer;

// Every operation defaults to doing nothing.
class PuzzleLayerDelegate {
 public:
  // A swap was completed in turn mode: one turn passes.
  virtual void onTurnUp(PuzzleLayer* layer) {}
  // A group fires. kind is its PieceKind, link its LinkState (2 row, 3 column, 4 square); cells
  // packs the group as origin = (start column, start row), width field = end column, height
  // field = end row (cell indices, not a size).
  virtual void onAttackOn(PuzzleLayer* layer, int kind, int link, const eng::Rect& cells) {}
  // One more group of the running chain is fired (the first of a chain included).
  virtual void onComboUp(PuzzleLayer* layer) {}

 protected:
  ~PuzzleLayerDelegate() = default;
};
