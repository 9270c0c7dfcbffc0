// The record of one board cell: what it holds, where it may be swiped, its group and attack state.
#pragma once

#include "eng/object.h"

// What a cell holds (`kind`).
enum PieceKind : int {
  kPieceEmpty = 0,  // an empty cell (board model only)
  kPieceRed = 1,
  kPieceBlue = 2,
  kPieceGreen = 3,
  kPieceOrange = 4,
  kPiecePurple = 5,  // has images but is never dealt
  kPieceBlack = 6,   // special piece of the refill
  kPieceJoker = 7,   // equal to every kind in the board model
};

// Bits of `direction`: the neighbour a piece may be swiped towards.
enum SwipeDirection : int {
  kSwipeUp = 1,     // (col, row + 1)
  kSwipeDown = 2,   // (col, row - 1)
  kSwipeLeft = 4,   // (col - 1, row)
  kSwipeRight = 8,  // (col + 1, row)
};

// Values of `link`.
enum LinkState : int {
  kLinkNone = 0,     // not set; an emptied cell in the board model
  kLinkFree = 1,     // in no group
  kLinkRow = 2,      // member of a row group
  kLinkColumn = 3,   // member of a column group
  kLinkSquare = 4,   // member of a 2 x 2 square
  kLinkDeleted = 7,  // fired, off the board, waiting to be replaced
};

// Values of `attack`.
enum AttackState : int {
  kAttackNone = 0,
  kAttackMovable = 1,  // a free piece the player may drag
  kAttackUnused = 2,
  kAttackReady = 3,      // member of a group; a tap fires it
  kAttackAttacking = 4,  // its group is being fired
};

// Board size in cells.
inline constexpr int kPuzzleCols = 7;
inline constexpr int kPuzzleRows = 5;

class DataPuzzlePiece : public eng::Object {
 public:
  // Kind, direction, link, attack and chain 0; the group rectangle -1 (in no group).
  DataPuzzlePiece();
  ~DataPuzzlePiece() override;

  // True when the four group fields name a group (linkStartX set).
  bool hasGroup() const { return linkStartX >= 0; }
  // Sets the four group fields to -1.
  void clearGroup();

  int kind;
  int direction;
  int link;
  int attack;
  int chain;  // 1: the group formed while a chain ran, so the chain fires it
  int linkStartX;
  int linkEndX;
  int linkStartY;
  int linkEndY;
};

// Debug code of a link state ("S-", "SNO", "SAW", "SAH", "SSP"; empty for others).
const char* linkStateCode(int link);
// Debug code of an attack state ("ANO", "AMR", "AMO", "AAR", "AAT"; empty for others).
const char* attackStateCode(int attack);
