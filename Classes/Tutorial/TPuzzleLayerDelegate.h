// Listener of the tutorial board: turns, fired groups and combos (the tutorial scene).
#pragma once

#include "eng/geometry.h"

class TPuzzleLayer;

// Every operation defaults to doing nothing.
class TPuzzleLayerDelegate {
 public:
  // A swap was completed in turn mode: one turn passes.
  virtual void onTurnUp(TPuzzleLayer* layer) {}
  // A group fires: kind its PieceKind, link 2 row, 3 column, 4 square; cells packs the group as
  // origin = (first column, bottom row), width field = last column, height field = top row.
  virtual void onAttackOn(TPuzzleLayer* layer, int kind, int link, const eng::Rect& cells) {}
  // One more group of the running chain is fired (the first of a chain included).
  virtual void onComboUp(TPuzzleLayer* layer) {}

 protected:
  ~TPuzzleLayerDelegate() = default;
};
