// The stand-alone board model: 7 x 5 piece records and a reserve above them, with its own rules
// for filling, matching (kind 7 is a joker equal to every kind), attacking and refilling.
#pragma once

#include "Puzzle/DataPuzzlePiece.h"
#include "eng/geometry.h"
#include "eng/object.h"

// Cells are (col 0..6, row 0..4); reserve rows 0..5 stand above each column. A cell or reserve row
// that holds no record reads as empty and equals no kind.
class DataPuzzle : public eng::Object {
 public:
  static constexpr int kReserveRows = 6;

  // The shared model, made (empty) on first use.
  static DataPuzzle* sharedData();
  DataPuzzle();
  ~DataPuzzle() override;

  // ---- Creation and filling ---------------------------------------------------------------
  // Releases every record of the board and the reserve.
  void releaseData();
  // A fresh board of kinds 1..4, reserve row 0 filled, directions set and groups searched.
  void createInitPuzzle();
  // A new free record of kind 1..4 at (col, row); three random draws.
  void createPuzzlePiece(int col, int row);
  // A new free record in reserve row reserveRow of col; black with a chance growing with the combo.
  void createPuzzlePieceReserve(int col, int reserveRow);
  // One reserve record per empty board cell, in that cell's column.
  void createReservePuzzle();
  // Fills the lowest empty reserve row of col (none when all six are full).
  void addPuzzlePieceReserve(int col);

  // ---- Access and moves -------------------------------------------------------------------
  DataPuzzlePiece* getDataPuzzlePiece(int col, int row);
  DataPuzzlePiece* getDataPuzzlePieceReserve(int col, int reserveRow);
  // Swaps two board records; the first one's group rows drop by one.
  void changePuzzlePiece(int col1, int row1, int col2, int row2);
  // Swaps the lowest non-empty reserve record of reserveCol into (col, row) and makes it normal.
  void changePuzzlePieceAndReserve(int col, int row, int reserveCol, int unused);
  // Records fall into the empty cells below them.
  void movePuzzlePieceToDelete();
  // Reserve records fill the empty board cells of their column.
  void moveReservePuzzlePieceToDelete();

  // ---- States of a cell -------------------------------------------------------------------
  // Link 1, attack 1, no group (kind kept).
  void setPuzzlePieceNormal(int col, int row);
  // No group.
  void initPuzzlePieceLink(int col, int row);
  void setAtackStateAllNormal();
  // Every cell normal and of kind.
  void setChangeKindAll(int kind);
  // Empties the cell's record (kind, direction, link, attack 0; no group).
  void deletePuzzlePiece(int col, int row);
  // Empties every cell whose attack state is attacking.
  void deletePuzzlePiece();
  // Marks the cell's group attacking.
  void atackPuzzlePiece(int col, int row);
  // Empties every cell of the cell's group.
  void atackedPuzzlePiece(int col, int row);
  // Makes every cell of the cell's group normal.
  void cutAttackLink(int col, int row);

  // ---- Searches ---------------------------------------------------------------------------
  void setPuzzlePieceDirection(int col, int row);
  void setPuzzlePieceDirectionAll();
  // Whether k equals the kind at (col, row): the same kind, or either one the joker.
  bool checkKindEqual(int kind, int col, int row) const;
  bool checkKindNone(int col, int row) const;
  bool checkKindNoneAll() const;
  void checkAtackStateAll();
  // -1 when any board cell is empty; else 1 (line), 3 (square) or 0 (none) for a group marked here.
  int checkAtackState(int col, int row);
  // A group member whose group's rectangle holds another kind is made normal on its own.
  void checkAtackLink(int col, int row);
  void checkAtackLinkAll();
  // Five or more in a row, else in the column, through (col, row).
  bool checkLineMore(int col, int row);
  // A 2 x 2 square containing (col, row).
  bool checkSquare(int col, int row);
  // Exactly four in a row, else in the column, through (col, row).
  bool checkLine(int col, int row);
  // Packed (start column, start row, end column, 4): the group's columns up to the top row.
  eng::Rect getAutoAttackArea(int col, int row);
  // First ready cell in a packed area, rows outer, as (col, row); (-1, -1) when none.
  eng::Vec2 getAutoAttackPoint(const eng::Rect& area);
  // Bottom-left cell of the cell's square, or (-1, -1).
  eng::Vec2 getSquarePoint(int col, int row);

 private:
  DataPuzzlePiece* at(int col, int row) const;
  bool isFree(int col, int row) const;
  // Equality with the running kind; a joker running kind takes the neighbour's kind.
  bool matchRunning(int& running, int col, int row) const;
  void markGroup(int x0, int x1, int y0, int y1, int link, int kind);
  bool findLine(int col, int row, bool five);

  DataPuzzlePiece* board[kPuzzleRows][kPuzzleCols];
  DataPuzzlePiece* reserve[kReserveRows][kPuzzleCols];
};
