/*
 * Keeps the board and its reserve as reference-counted records in two fixed arrays, and finds
 * groups by rewriting those records in place. The methods form a cycle: checkAtackState marks a
 * group ready, atackPuzzlePiece sets it attacking, deletePuzzlePiece empties it,
 * createReservePuzzle stocks new pieces, and the two move methods close the gaps. Stocking has to
 * happen while the gaps are still on the board, since one piece is made per gap. checkAtackState
 * reports -1 and marks nothing until the board is full again. Moves swap pointers, so a record
 * sits in one slot at a time and emptied records travel on as the gaps.
 */
#include "Puzzle/DataPuzzle.h"

#include <cstdlib>

#include "Data/DataGameSetup.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {
DataPuzzle* m_spDataPuzzle = nullptr;

bool onBoard(int col, int row) { return col >= 0 && col < kPuzzleCols && row >= 0 && row < kPuzzleRows; }
bool isGroupLink(int link) { return link == kLinkRow || link == kLinkColumn || link == kLinkSquare; }
}  // namespace

DataPuzzle* DataPuzzle::sharedData() {
  if (!m_spDataPuzzle) {
    DataPuzzle* made = new DataPuzzle();
    m_spDataPuzzle = made;
    eng::releaseAtReset(m_spDataPuzzle);
  }
  return m_spDataPuzzle;
}

DataPuzzle::DataPuzzle() : board{}, reserve{} {
  eng::log("DataPuzzle::DataPuzzle ");
  // Construction clears the shared pointer, which is why sharedData stores the new object only
  // after new has returned.
  m_spDataPuzzle = nullptr;
}

DataPuzzle::~DataPuzzle() {
  releaseData();
  if (m_spDataPuzzle == this) m_spDataPuzzle = nullptr;
}

// ---- Creation and filling -------------------------------------------------------------------

void DataPuzzle::releaseData() {
  eng::log("DataPuzzle::releaseData ");
  for (auto& line : board)
    for (auto*& record : line) {
      if (record) record->release();
      // Clearing the slot lets the board be dealt again, or the object destroyed, without a second
      // release of the same record.
      record = nullptr;
    }
  for (auto& line : reserve)
    for (auto*& record : line) {
      if (record) record->release();
      record = nullptr;
    }
}

// Deals from scratch, so it may be called again at any time. The search comes last because it
// needs a full board. Groups that the random deal happens to form are not avoided: they are marked
// ready at once.
void DataPuzzle::createInitPuzzle() {
  eng::log("DataPuzzle::createInitPuzzle ");
  releaseData();
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) {
      createPuzzlePiece(col, row);
      // The reserve draws are mixed in with those of board row 0, so changing the loop order
      // changes the board that a given random seed produces.
      if (row == 0) createPuzzlePieceReserve(col, 0);
    }
  setPuzzlePieceDirectionAll();
  checkAtackStateAll();
}

void DataPuzzle::createPuzzlePiece(int col, int row) {
  if (!onBoard(col, row)) return;
  auto* record = new DataPuzzlePiece();
  record->link = kLinkFree;
  record->attack = kAttackMovable;
  record->clearGroup();
  // The deal draws three numbers per record; only the last picks the kind.
  (void)lrand48();
  (void)lrand48();
  record->kind = static_cast<int>(lrand48() % 4) + 1;
  // A record already there is given up, not leaked.
  if (board[row][col]) board[row][col]->release();
  board[row][col] = record;
}

void DataPuzzle::createPuzzlePieceReserve(int col, int reserveRow) {
  if (col < 0 || col >= kPuzzleCols || reserveRow < 0 || reserveRow >= kReserveRows) return;
  if (reserve[reserveRow][col]) reserve[reserveRow][col]->release();
  auto* record = new DataPuzzlePiece();
  record->link = kLinkFree;
  record->kind = static_cast<int>(lrand48() % 4) + 1;  // drawn, then overwritten below
  // The combo sets the odds of black. With combo 4 the threshold is 7, so draws 0 to 6 give kind 1
  // or 2 and draws 7 to 9 give black, about 30 percent. A combo of 1 or less never gives black,
  // and from 10 upwards the threshold stays at 1, about 90 percent black.
  int threshold = 11 - DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO();
  if (threshold < 1) threshold = 1;
  if (lrand48() % 10 < threshold)
    record->kind = static_cast<int>(lrand48() % 2) + 1;
  else
    record->kind = kPieceBlack;
  reserve[reserveRow][col] = record;
}

// Counts gaps per column, so it must run before moveReservePuzzlePieceToDelete fills them. With
// two gaps in column 3 and an empty reserve, reserve rows 0 and 1 of that column receive a piece.
// Running it twice for the same gaps would stock twice as many.
void DataPuzzle::createReservePuzzle() {
  eng::log("DataPuzzle::createReservePuzzle ");
  for (int col = 0; col < kPuzzleCols; ++col)
    for (int row = 0; row < kPuzzleRows; ++row)
      if (checkKindNone(col, row)) addPuzzlePieceReserve(col);
}

void DataPuzzle::addPuzzlePieceReserve(int col) {
  if (col < 0 || col >= kPuzzleCols) return;
  for (int j = 0; j < kReserveRows; ++j) {
    DataPuzzlePiece* record = reserve[j][col];
    // A slot is vacant when it is null or holds an emptied record that a refill swapped up from
    // the board. createPuzzlePieceReserve releases such a record before it stores the new one.
    if (!record || record->kind == kPieceEmpty) {
      createPuzzlePieceReserve(col, j);
      return;
    }
  }
}

// ---- Access and moves -----------------------------------------------------------------------

DataPuzzlePiece* DataPuzzle::getDataPuzzlePiece(int col, int row) {
  eng::log("DataPuzzle::getDataPuzzlePiece ");
  return at(col, row);
}

DataPuzzlePiece* DataPuzzle::getDataPuzzlePieceReserve(int col, int reserveRow) {
  eng::log("DataPuzzle::getDataPuzzlePieceReserve ");
  if (col < 0 || col >= kPuzzleCols || reserveRow < 0 || reserveRow >= kReserveRows) return nullptr;
  return reserve[reserveRow][col];
}

void DataPuzzle::changePuzzlePiece(int col1, int row1, int col2, int row2) {
  eng::log("DataPuzzle::changePuzzlePiece ");
  if (!onBoard(col1, row1) || !onBoard(col2, row2)) return;
  // Swapping the pointers moves the records with their whole state and leaves the reference counts
  // untouched. A null slot is swapped like any other.
  DataPuzzlePiece* first = board[row1][col1];
  board[row1][col1] = board[row2][col2];
  board[row2][col2] = first;
  if (first && isGroupLink(first->link)) {
    first->linkStartY -= 1;
    first->linkEndY -= 1;
  }
  // A swap changes the neighbours of up to eight cells, so the swipe bits are worked out again for
  // the whole board.
  setPuzzlePieceDirectionAll();
}

void DataPuzzle::changePuzzlePieceAndReserve(int col, int row, int reserveCol, int) {
  eng::log("DataPuzzle::changePuzzlePieceAndReserve ");
  if (!onBoard(col, row) || reserveCol < 0 || reserveCol >= kPuzzleCols) return;
  for (int j = 0; j < kReserveRows - 1; ++j) {
    DataPuzzlePiece* record = reserve[j][reserveCol];
    if (record && record->kind != kPieceEmpty) {
      // The board record goes into the reserve slot just vacated, so neither record is lost or
      // owned twice. An emptied one makes that slot read as vacant for the next stocking.
      reserve[j][reserveCol] = board[row][col];
      board[row][col] = record;
      setPuzzlePieceNormal(col, row);
      break;
    }
  }
  setPuzzlePieceDirectionAll();
}

// Works upwards from row 0, so the rows below the current one are already settled and the pieces
// keep their order. A column holding 0, 0, 3, 0, 5 from the bottom becomes 3, 0, 0, 0, 5 and then
// 3, 5, 0, 0, 0. The emptied records end up on top, where the reserve fills them.
void DataPuzzle::movePuzzlePieceToDelete() {
  eng::log("DataPuzzle::movePuzzlePieceToDelete ");
  for (int col = 0; col < kPuzzleCols; ++col)
    for (int row = 0; row < kPuzzleRows; ++row) {
      if (!checkKindNone(col, row)) continue;
      for (int above = row + 1; above < kPuzzleRows; ++above)
        if (!checkKindNone(col, above)) {
          changePuzzlePiece(col, row, col, above);
          break;
        }
    }
}

// Run after the board pieces have fallen; otherwise reserve pieces would take gaps beneath pieces
// that still have to drop. The lowest gap gets the lowest reserve piece, which keeps their order.
// Swipe directions are not updated here; checkAtackState does that once the board is full.
void DataPuzzle::moveReservePuzzlePieceToDelete() {
  eng::log("DataPuzzle::moveReservePuzzlePieceToDelete ");
  for (int col = 0; col < kPuzzleCols; ++col)
    for (int row = 0; row < kPuzzleRows; ++row) {
      if (!checkKindNone(col, row)) continue;
      for (int j = 0; j < kReserveRows - 1; ++j) {
        DataPuzzlePiece* record = reserve[j][col];
        if (record && record->kind != kPieceEmpty) {
          reserve[j][col] = board[row][col];
          board[row][col] = record;
          break;
        }
      }
    }
}

// ---- States of a cell -----------------------------------------------------------------------

void DataPuzzle::setPuzzlePieceNormal(int col, int row) {
  DataPuzzlePiece* record = at(col, row);
  if (!record) return;
  record->link = kLinkFree;
  record->attack = kAttackMovable;
  record->clearGroup();
}

void DataPuzzle::initPuzzlePieceLink(int col, int row) {
  if (DataPuzzlePiece* record = at(col, row)) record->clearGroup();
}

void DataPuzzle::setAtackStateAllNormal() {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) setPuzzlePieceNormal(col, row);
}

void DataPuzzle::setChangeKindAll(int kind) {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) {
      setPuzzlePieceNormal(col, row);
      if (DataPuzzlePiece* record = at(col, row)) record->kind = kind;
    }
}

// The record stays in its slot and is only blanked. Link 0 keeps it out of group searches and
// stops neighbours from offering a swipe towards it, as both ask for a free link.
void DataPuzzle::deletePuzzlePiece(int col, int row) {
  DataPuzzlePiece* record = at(col, row);
  if (!record) return;
  record->kind = kPieceEmpty;
  record->direction = 0;
  record->link = kLinkNone;
  record->attack = kAttackNone;
  record->clearGroup();
}

void DataPuzzle::deletePuzzlePiece() {
  eng::log("DataPuzzle::deletePuzzlePiece ");
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) {
      DataPuzzlePiece* record = at(col, row);
      if (record && record->attack == kAttackAttacking) deletePuzzlePiece(col, row);
    }
}

// Changes the attack state alone, so the group rectangle survives for the overload of
// deletePuzzlePiece without arguments, which later empties the marked cells.
void DataPuzzle::atackPuzzlePiece(int col, int row) {
  eng::log("DataPuzzle::atackPuzzlePiece ");
  DataPuzzlePiece* record = at(col, row);
  if (!record || !isGroupLink(record->link)) return;
  for (int x = record->linkStartX; x <= record->linkEndX; ++x)
    for (int y = record->linkStartY; y <= record->linkEndY; ++y)
      if (DataPuzzlePiece* member = at(x, y)) member->attack = kAttackAttacking;
}

void DataPuzzle::atackedPuzzlePiece(int col, int row) {
  eng::log("DataPuzzle::atackedPuzzlePiece ");
  DataPuzzlePiece* record = at(col, row);
  if (!record || !isGroupLink(record->link)) return;
  // The bounds are copied because the loop also empties this very record, which resets its
  // rectangle to -1. Reading them from the record would end the loop early and leave part of the
  // group standing.
  const int x0 = record->linkStartX, x1 = record->linkEndX, y0 = record->linkStartY, y1 = record->linkEndY;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) deletePuzzlePiece(x, y);
}

void DataPuzzle::cutAttackLink(int col, int row) {
  DataPuzzlePiece* record = at(col, row);
  if (!record || !isGroupLink(record->link)) return;
  // Copied for the same reason: setPuzzlePieceNormal clears the rectangle of the record being
  // read.
  const int x0 = record->linkStartX, x1 = record->linkEndX, y0 = record->linkStartY, y1 = record->linkEndY;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) setPuzzlePieceNormal(x, y);
}

// ---- Searches -------------------------------------------------------------------------------

void DataPuzzle::setPuzzlePieceDirection(int col, int row) {
  DataPuzzlePiece* record = at(col, row);
  if (!record) return;
  record->direction = 0;
  // A grouped or emptied piece keeps direction 0 and cannot be swiped.
  if (record->link != kLinkFree) return;
  auto bit = [&](int x, int y, int mask) {
    const DataPuzzlePiece* other = at(x, y);
    // Swapping equal kinds would change nothing, so only a free neighbour of another kind sets a
    // bit. A piece with such neighbours on the left and above gets 4 + 1 = 5.
    if (other && other->kind != record->kind && other->link == kLinkFree) record->direction |= mask;
  };
  bit(col - 1, row, kSwipeLeft);
  bit(col + 1, row, kSwipeRight);
  bit(col, row - 1, kSwipeDown);
  bit(col, row + 1, kSwipeUp);
}

void DataPuzzle::setPuzzlePieceDirectionAll() {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) setPuzzlePieceDirection(col, row);
}

bool DataPuzzle::checkKindEqual(int kind, int col, int row) const {
  const DataPuzzlePiece* record = at(col, row);
  if (!record) return false;
  return kind == record->kind || kind == kPieceJoker || record->kind == kPieceJoker;
}

bool DataPuzzle::checkKindNone(int col, int row) const {
  const DataPuzzlePiece* record = at(col, row);
  return !record || record->kind == kPieceEmpty;
}

// True as soon as one cell is empty, not only when the entire board is.
bool DataPuzzle::checkKindNoneAll() const {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col)
      if (checkKindNone(col, row)) return true;
  return false;
}

void DataPuzzle::checkAtackStateAll() {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) checkAtackState(col, row);
}

// The order of the searches sets the priority: a line of five or more beats a square, and a square
// beats a line of exactly four. Cells already in a group are not searched again, so in a full scan
// the group found first keeps its cells.
int DataPuzzle::checkAtackState(int col, int row) {
  eng::log("DataPuzzle::checkAtackState ");
  if (checkKindNoneAll()) return -1;
  DataPuzzlePiece* record = at(col, row);
  int result = 0;
  if (record && (record->link == kLinkNone || record->link == kLinkFree)) {
    if (checkLineMore(col, row))
      result = 1;
    else if (checkSquare(col, row))
      result = 3;
    else if (checkLine(col, row))
      result = 1;
  }
  // Nothing was marked here, either because no pattern fits or because the cell already has a
  // group. In the second case the group is tested for a piece of another kind.
  if (result == 0) checkAtackLink(col, row);
  setPuzzlePieceDirectionAll();
  return result;
}

void DataPuzzle::checkAtackLink(int col, int row) {
  DataPuzzlePiece* record = at(col, row);
  if (!record || !record->hasGroup()) return;
  for (int x = record->linkStartX; x <= record->linkEndX; ++x)
    for (int y = record->linkStartY; y <= record->linkEndY; ++y) {
      const DataPuzzlePiece* member = at(x, y);
      if (!member || member->kind != record->kind) {
        // Only this cell is freed, and its kind is kept. The other members still meet the odd
        // piece in their rectangle and are freed when their own turn comes, as in
        // checkAtackLinkAll.
        setPuzzlePieceNormal(col, row);
        return;
      }
    }
}

void DataPuzzle::checkAtackLinkAll() {
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int col = 0; col < kPuzzleCols; ++col) checkAtackLink(col, row);
}

bool DataPuzzle::checkLineMore(int col, int row) { return findLine(col, row, true); }

bool DataPuzzle::checkLine(int col, int row) { return findLine(col, row, false); }

bool DataPuzzle::findLine(int col, int row, bool five) {
  const DataPuzzlePiece* self = at(col, row);
  if (!self) return false;
  // The four-search wants exactly four, so a longer run is left to the five-search, which
  // checkAtackState tries first.
  auto accepts = [five](int count) { return five ? count >= 5 : count == 4; };
  // Along the row (dx = 1), then along the column (dy = 1).
  for (int axis = 0; axis < 2; ++axis) {
    const int dx = axis == 0 ? 1 : 0, dy = axis == 0 ? 0 : 1;
    const int pos = axis == 0 ? col : row, last = axis == 0 ? kPuzzleCols - 1 : kPuzzleRows - 1;
    auto cellX = [&](int p) { return axis == 0 ? p : col; };
    auto cellY = [&](int p) { return axis == 0 ? row : p; };
    // The kind the run has settled on. It starts as the cell's own kind, and a joker start takes
    // the first other kind met, going back first and then forward.
    int running = self->kind;
    int start = pos;
    while (start - 1 >= 0 && isFree(cellX(start - 1), cellY(start - 1)) &&
           matchRunning(running, cellX(start - 1), cellY(start - 1)))
      --start;
    // A joker between two different kinds, with a short run behind it, starts a four-run itself.
    if (!five && self->kind == kPieceJoker && pos >= 1 && pos <= last - 1 && pos - start < 3) {
      // In a row of 2 2 7 3 3 3 with the joker at column 2, the backward walk settles on kind 2
      // and the run would end at three cells. Since 2 and 3 differ, the run restarts at the joker,
      // takes kind 3 going forward and covers columns 2 to 5, which makes four.
      const DataPuzzlePiece* before = at(col - dx, row - dy);
      const DataPuzzlePiece* after = at(col + dx, row + dy);
      if (before && after && before->kind != after->kind) {
        start = pos;
        running = kPieceJoker;
      }
    }
    int end = pos;
    while (end + 1 <= last && isFree(cellX(end + 1), cellY(end + 1)) &&
           matchRunning(running, cellX(end + 1), cellY(end + 1)))
      ++end;
    if (accepts(end - start + 1)) {
      if (axis == 0)
        markGroup(start, end, row, row, kLinkRow, running);
      else
        markGroup(col, col, start, end, kLinkColumn, running);
      return true;
    }
  }
  return false;
}

// Tries the four squares that hold the cell in a fixed order: left-below, left-above, right-below,
// right-above. The first match is marked and ends the search. For cell (3, 2), left-below is
// columns 2 to 3 and rows 1 to 2.
bool DataPuzzle::checkSquare(int col, int row) {
  const DataPuzzlePiece* self = at(col, row);
  if (!self) return false;
  const int own = self->kind;
  // Tries one side (dx = -1 left, +1 right): below first, then above.
  auto side = [&](int dx) {
    int running = own;
    if (!(isFree(col + dx, row) && matchRunning(running, col + dx, row))) return false;
    const int x0 = dx < 0 ? col - 1 : col, x1 = x0 + 1;
    bool belowMatched = false;
    if (row > 0) {
      if (isFree(col, row - 1) && matchRunning(running, col, row - 1)) {
        belowMatched = true;
        if (isFree(col + dx, row - 1) && matchRunning(running, col + dx, row - 1)) {
          markGroup(x0, x1, row - 1, row, kLinkSquare, running);
          return true;
        }
      }
    }
    if (belowMatched) running = own;
    if (row < kPuzzleRows - 1 && isFree(col, row + 1) && matchRunning(running, col, row + 1) &&
        isFree(col + dx, row + 1) && matchRunning(running, col + dx, row + 1)) {
      markGroup(x0, x1, row, row + 1, kLinkSquare, running);
      return true;
    }
    return false;
  };
  if (col > 0 && side(-1)) return true;
  return col < kPuzzleCols - 1 && side(1);
}

eng::Rect DataPuzzle::getAutoAttackArea(int col, int row) {
  eng::log("DataPuzzle::getAutoAttackArea ");
  const DataPuzzlePiece* record = at(col, row);
  if (!record) return eng::Rect(-1, -1, -1, -1);
  // The size fields carry the end column and top row, not a width and height. A row group on row 2
  // over columns 1 to 4 gives (1, 2, 4, 4). A cell without a group gives (-1, -1, -1, 4), whose
  // single column is off the board, so getAutoAttackPoint finds nothing in it.
  return eng::Rect(static_cast<float>(record->linkStartX), static_cast<float>(record->linkStartY),
                   static_cast<float>(record->linkEndX), static_cast<float>(kPuzzleRows - 1));
}

eng::Vec2 DataPuzzle::getAutoAttackPoint(const eng::Rect& area) {
  eng::log("DataPuzzle::getAutoAttackPoint ");
  const int x0 = static_cast<int>(area.origin.x), y0 = static_cast<int>(area.origin.y);
  const int x1 = static_cast<int>(area.size.width), y1 = static_cast<int>(area.size.height);
  for (int row = y0; row <= y1; ++row)
    for (int col = x0; col <= x1; ++col) {
      const DataPuzzlePiece* record = at(col, row);
      if (record && record->attack == kAttackReady) return eng::Vec2(static_cast<float>(col), static_cast<float>(row));
    }
  return eng::Vec2(-1, -1);
}

eng::Vec2 DataPuzzle::getSquarePoint(int col, int row) {
  const DataPuzzlePiece* record = at(col, row);
  if (record && record->link == kLinkSquare)
    return eng::Vec2(static_cast<float>(record->linkStartX), static_cast<float>(record->linkStartY));
  return eng::Vec2(-1, -1);
}

// ---- Helpers --------------------------------------------------------------------------------

DataPuzzlePiece* DataPuzzle::at(int col, int row) const { return onBoard(col, row) ? board[row][col] : nullptr; }

bool DataPuzzle::isFree(int col, int row) const {
  const DataPuzzlePiece* record = at(col, row);
  // Requiring a free link keeps a search from taking cells that belong to another group.
  return record && record->link == kLinkFree;
}

bool DataPuzzle::matchRunning(int& running, int col, int row) const {
  if (!checkKindEqual(running, col, row)) return false;
  // The direct array access relies on checkKindEqual having refused cells off the board and null
  // records. Once a running 7 meets a 2 it becomes 2, and from then on only 2 or 7 is accepted.
  if (running == kPieceJoker) running = board[row][col]->kind;
  return true;
}

// Every member stores the same rectangle, so any one of them is enough to attack, empty or undo
// the whole group.
void DataPuzzle::markGroup(int x0, int x1, int y0, int y1, int link, int kind) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      DataPuzzlePiece* member = at(x, y);
      if (!member) continue;
      member->direction = 0;
      member->link = link;
      member->attack = kAttackReady;
      // Jokers take on the group's kind here. checkAtackLink compares kinds exactly and would
      // otherwise break up a group that holds a joker.
      member->kind = kind;
      member->linkStartX = x0;
      member->linkEndX = x1;
      member->linkStartY = y0;
      member->linkEndY = y1;
    }
}
