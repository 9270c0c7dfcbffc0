/*
 * Checks the puzzle's data model without any drawing: dealing, group search, firing, falling,
 * refilling, swap directions and the release of old records. Most tests fill the board with a
 * pattern that holds no group, plant a few pieces of a chosen kind, run one model step and read
 * the cells back. The model is a shared object, and the deals draw from the process-wide lrand48
 * stream, so tests of random kinds seed it, draw the expected numbers by hand and seed it again
 * before the model draws. Marks such as link, attack and direction are results of a search, so a
 * test that edits kinds must search again before reading them.
 */
#include "Puzzle/DataPuzzle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Data/DataGameSetup.h"
#include "eng/ptr.h"
#include "support/engine_test.h"

namespace {

class DataPuzzleTest : public tw::EngineTest {
 protected:
  DataPuzzle* model() { return DataPuzzle::sharedData(); }
  DataPuzzlePiece* cell(int c, int r) { return model()->getDataPuzzlePiece(c, r); }

  // A full board of kinds 2..4 in which no group can form (neighbours always differ).
  void fillPlain() {
    // The pattern uses no kind 1, so a test can plant ones and know that each group of them is its
    // own.
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        model()->createPuzzlePiece(c, r);
        cell(c, r)->kind = (c + r) % 3 + 2;
      }
    // Directions depend on the neighbours' kinds, so they are set only once the whole board has
    // its kinds.
    model()->setPuzzlePieceDirectionAll();
  }
  // Overwrites kinds from column 0 on; a negative entry leaves that cell as it was. Links and
  // directions are not refreshed here.
  void setRow(int r, const std::vector<int>& kinds) {
    for (int c = 0; c < static_cast<int>(kinds.size()); ++c)
      if (kinds[c] >= 0) cell(c, r)->kind = kinds[c];
  }
  // Every member of a group carries the bounds of the whole group, both ends included, so callers
  // run this over each cell. A row in columns 1 to 4 of row 0 gives 1, 4, 0, 0.
  void expectGroup(int c, int r, int link, int x0, int x1, int y0, int y1) {
    SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
    const DataPuzzlePiece* p = cell(c, r);
    EXPECT_EQ(p->link, link);
    EXPECT_EQ(p->attack, kAttackReady);
    EXPECT_EQ(p->linkStartX, x0);
    EXPECT_EQ(p->linkEndX, x1);
    EXPECT_EQ(p->linkStartY, y0);
    EXPECT_EQ(p->linkEndY, y1);
  }
};

TEST(DataPuzzlePieceTest, FreshRecordIsZeroAndInNoGroup) {
  DataPuzzlePiece record;
  EXPECT_EQ(record.kind, 0);
  EXPECT_EQ(record.direction, 0);
  EXPECT_EQ(record.link, 0);
  EXPECT_EQ(record.attack, 0);
  EXPECT_EQ(record.chain, 0);
  EXPECT_FALSE(record.hasGroup());
  EXPECT_STREQ(linkStateCode(kLinkSquare), "SSP");
  EXPECT_STREQ(attackStateCode(kAttackReady), "AAR");
}

TEST_F(DataPuzzleTest, SharedModelIsMadeEmptyOnceAndLogsItsBirth) {
  DataPuzzle* first = DataPuzzle::sharedData();
  EXPECT_EQ(first, DataPuzzle::sharedData());
  EXPECT_EQ(env.logCount("DataPuzzle::DataPuzzle "), 1);
  EXPECT_EQ(first->getDataPuzzlePiece(0, 0), nullptr);
}

// Pins the order of the draws: row by row, with the reserve piece of a column drawn straight after
// its row 0 cell. One number more or less would shift every later kind.
TEST_F(DataPuzzleTest, InitialDealDrawsThreeNumbersPerCellAndReserveRowZero) {
  DataGameSetup::sharedDataGameSetup()->setCURRENT_COMBO(0);
  srand48(4242);
  std::vector<int> board, reserve;
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) {
      // Two numbers are drawn and dropped before the one that gives the kind, 1 to 4.
      lrand48();
      lrand48();
      board.push_back(static_cast<int>(lrand48() % 4) + 1);
      if (r == 0) {
        lrand48();
        lrand48();  // below the threshold 11 always
        reserve.push_back(static_cast<int>(lrand48() % 2) + 1);
      }
    }
  // Same seed again, so the model meets the very numbers drawn above.
  srand48(4242);
  model()->createInitPuzzle();
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) EXPECT_EQ(cell(c, r)->kind, board[r * 7 + c]) << c << "," << r;
  for (int c = 0; c < kPuzzleCols; ++c) {
    ASSERT_NE(model()->getDataPuzzlePieceReserve(c, 0), nullptr);
    EXPECT_EQ(model()->getDataPuzzlePieceReserve(c, 0)->kind, reserve[c]);
    EXPECT_EQ(model()->getDataPuzzlePieceReserve(c, 1), nullptr);
  }
}

// The threshold is 11 minus the combo, but at least 1. At combo 5 it is 6, so a draw of 0 to 5 out
// of 0 to 9 gives kind 1 or 2 and a draw of 6 to 9 gives black; at combo 0 and 1 black cannot
// come.
TEST_F(DataPuzzleTest, ReserveKindFollowsTheComboThreshold) {
  struct Case {
    int combo;
    int threshold;
  } cases[] = {{0, 11}, {1, 10}, {5, 6}, {10, 1}, {40, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.combo);
    DataGameSetup::sharedDataGameSetup()->setCURRENT_COMBO(k.combo);
    srand48(99);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) {
      lrand48();
      // Black takes no third number, so the count of draws per piece varies with the outcome and
      // must match the model's for the sequence to stay in step.
      if (lrand48() % 10 < k.threshold)
        expected.push_back(static_cast<int>(lrand48() % 2) + 1);
      else
        expected.push_back(kPieceBlack);
    }
    srand48(99);
    for (int i = 0; i < 50; ++i) {
      model()->createPuzzlePieceReserve(i % 7, 0);
      EXPECT_EQ(model()->getDataPuzzlePieceReserve(i % 7, 0)->kind, expected[i]);
      EXPECT_EQ(model()->getDataPuzzlePieceReserve(i % 7, 0)->link, kLinkFree);
    }
  }
}

// Kind 7 stands in for the red piece at column 1, which joins columns 0 to 4 into one row. The
// search also rewrites its kind to red.
TEST_F(DataPuzzleTest, JokerInsideARowTakesTheGroupsKind) {
  fillPlain();
  setRow(0, {1, 7, 1, 1, 1, 3, 4});
  EXPECT_EQ(model()->checkAtackState(0, 0), 1);
  for (int c = 0; c <= 4; ++c) {
    expectGroup(c, 0, kLinkRow, 0, 4, 0, 0);
    EXPECT_EQ(cell(c, 0)->kind, kPieceRed);
    EXPECT_EQ(cell(c, 0)->direction, 0);
  }
  EXPECT_EQ(cell(5, 0)->link, kLinkFree);
}

// The row ends up as 2, 4, 2, 7, 3, 3, 3. The joker has a 2 on its left and threes on its right,
// so the run starts at the joker itself and spans columns 3 to 6.
TEST_F(DataPuzzleTest, JokerBetweenTwoKindsStartsItsFourRunItself) {
  fillPlain();
  setRow(0, {4, 4, 2, 7, 3, 3, 3});
  cell(1, 0)->kind = 4;
  cell(0, 0)->kind = 2;  // not blue next to the blue piece's run
  EXPECT_TRUE(model()->checkLine(3, 0));
  for (int c = 3; c <= 6; ++c) {
    expectGroup(c, 0, kLinkRow, 3, 6, 0, 0);
    EXPECT_EQ(cell(c, 0)->kind, kPieceGreen);
  }
  EXPECT_EQ(cell(2, 0)->link, kLinkFree);
}

TEST_F(DataPuzzleTest, ColumnOfFourAndSquareAreFound) {
  fillPlain();
  for (int r = 1; r <= 4; ++r) cell(5, r)->kind = 1;
  // The search starts from a middle cell and must still find both ends, rows 1 and 4. The result
  // is 1 for a column as for a row, and 3 for the square below.
  EXPECT_EQ(model()->checkAtackState(5, 2), 1);
  for (int r = 1; r <= 4; ++r) expectGroup(5, r, kLinkColumn, 5, 5, 1, 4);

  cell(0, 0)->kind = cell(1, 0)->kind = cell(0, 1)->kind = cell(1, 1)->kind = 1;
  EXPECT_EQ(model()->checkAtackState(1, 1), 3);
  for (int c = 0; c <= 1; ++c)
    for (int r = 0; r <= 1; ++r) expectGroup(c, r, kLinkSquare, 0, 1, 0, 1);
  // Gives the square's lowest, leftmost cell whichever member is asked about, and (-1, -1) where
  // there is no square.
  EXPECT_EQ(model()->getSquarePoint(1, 1), eng::Vec2(0, 0));
  EXPECT_EQ(model()->getSquarePoint(3, 3), eng::Vec2(-1, -1));
}

// Row 2 holds five ones that would form a group, yet one empty cell far away at (6, 4) stops the
// search before it marks anything. A board must be refilled before it is searched.
TEST_F(DataPuzzleTest, SearchWithAnEmptyCellReturnsMinusOneAndChangesNothing) {
  fillPlain();
  setRow(2, {1, 1, 1, 1, 1, -1, -1});
  model()->deletePuzzlePiece(6, 4);
  EXPECT_EQ(model()->checkAtackState(0, 2), -1);
  EXPECT_EQ(cell(0, 2)->link, kLinkFree);
  EXPECT_TRUE(model()->checkKindNone(6, 4));
  EXPECT_TRUE(model()->checkKindNoneAll());
}

// Deleting clears the record in place instead of dropping it, so the pointer stays the same.
// Column 2 has two empty cells and gets reserve rows 0 and 1; column 1 has none and gets nothing.
TEST_F(DataPuzzleTest, EmptiedCellsKeepTheirRecordAndAskForOneReserveEach) {
  fillPlain();
  DataPuzzlePiece* kept = cell(2, 1);
  model()->deletePuzzlePiece(2, 1);
  model()->deletePuzzlePiece(2, 3);
  EXPECT_EQ(cell(2, 1), kept);
  EXPECT_EQ(kept->kind, 0);
  EXPECT_EQ(kept->link, 0);
  EXPECT_EQ(kept->attack, 0);
  model()->createReservePuzzle();
  EXPECT_NE(model()->getDataPuzzlePieceReserve(2, 0), nullptr);
  EXPECT_NE(model()->getDataPuzzlePieceReserve(2, 1), nullptr);
  EXPECT_EQ(model()->getDataPuzzlePieceReserve(2, 2), nullptr);
  EXPECT_EQ(model()->getDataPuzzlePieceReserve(1, 0), nullptr);
}

// Walks one full turn in the order the steps need: search, mark as attacking, empty, let the
// pieces above fall, create the reserve, move it in.
TEST_F(DataPuzzleTest, AttackEmptyFallAndRefillAColumn) {
  fillPlain();
  for (int c = 1; c <= 4; ++c) cell(c, 1)->kind = 1;
  ASSERT_EQ(model()->checkAtackState(1, 1), 1);
  // The area is packed as first column, first row, last column, last row: the group's columns 1 to
  // 4, from its row 1 up to the top row 4.
  EXPECT_EQ(model()->getAutoAttackArea(2, 1), eng::Rect(1, 1, 4, 4));
  EXPECT_EQ(model()->getAutoAttackPoint(eng::Rect(1, 1, 4, 4)), eng::Vec2(1, 1));
  model()->atackPuzzlePiece(3, 1);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(cell(c, 1)->attack, kAttackAttacking);
  DataPuzzlePiece* above = cell(2, 2);
  // Without arguments this empties the cells marked as attacking, so it has to follow the attack
  // call.
  model()->deletePuzzlePiece();
  for (int c = 1; c <= 4; ++c) EXPECT_TRUE(model()->checkKindNone(c, 1));
  model()->movePuzzlePieceToDelete();
  EXPECT_EQ(cell(2, 1), above);  // everything above fell one row
  for (int c = 1; c <= 4; ++c) EXPECT_TRUE(model()->checkKindNone(c, 4));
  model()->createReservePuzzle();
  // With the reserve moved in no cell is empty, and no group in the area is ready to fire until
  // the next search.
  model()->moveReservePuzzlePieceToDelete();
  EXPECT_FALSE(model()->checkKindNoneAll());
  EXPECT_EQ(model()->getAutoAttackPoint(eng::Rect(1, 1, 4, 4)), eng::Vec2(-1, -1));
}

TEST_F(DataPuzzleTest, AttackedGroupIsEmptiedAndACutGroupIsFreeAgain) {
  fillPlain();
  setRow(4, {1, 1, 1, 1, -1, -1, -1});
  ASSERT_EQ(model()->checkAtackState(0, 4), 1);
  // Cutting at one member frees the whole group. The kinds stay, so the search from (3, 4) finds
  // the same row again.
  model()->cutAttackLink(2, 4);
  for (int c = 0; c <= 3; ++c) {
    EXPECT_EQ(cell(c, 4)->link, kLinkFree);
    EXPECT_FALSE(cell(c, 4)->hasGroup());
  }
  ASSERT_EQ(model()->checkAtackState(3, 4), 1);
  // Unlike atackPuzzlePiece, which only marks the group as attacking, this call empties its cells
  // at once.
  model()->atackedPuzzlePiece(3, 4);
  for (int c = 0; c <= 3; ++c) EXPECT_TRUE(model()->checkKindNone(c, 4));
}

// A link is only valid while all members share a kind. Changing (3, 3) to 2 leaves three ones, and
// the check frees both the odd member and the others.
TEST_F(DataPuzzleTest, GroupMemberOfAnotherKindThanItsGroupIsMadeNormal) {
  fillPlain();
  setRow(3, {1, 1, 1, 1, -1, -1, -1});
  ASSERT_EQ(model()->checkAtackState(0, 3), 1);
  cell(3, 3)->kind = 2;
  model()->checkAtackLinkAll();
  EXPECT_EQ(cell(0, 3)->link, kLinkFree);  // sees the blue member
  EXPECT_EQ(cell(3, 3)->link, kLinkFree);
}

TEST_F(DataPuzzleTest, SwapsWithTheReserveMakeTheNewRecordNormal) {
  fillPlain();
  model()->createPuzzlePieceReserve(4, 0);
  DataPuzzlePiece* incoming = model()->getDataPuzzlePieceReserve(4, 0);
  DataPuzzlePiece* outgoing = cell(1, 2);
  // The records themselves trade places, and the columns need not match: reserve column 4 feeds
  // board column 1.
  model()->changePuzzlePieceAndReserve(1, 2, 4, 0);
  EXPECT_EQ(cell(1, 2), incoming);
  EXPECT_EQ(incoming->attack, kAttackMovable);
  EXPECT_EQ(model()->getDataPuzzlePieceReserve(4, 0), outgoing);
}

TEST_F(DataPuzzleTest, DirectionsPointAtFreeNeighboursOfAnotherKindOnly) {
  fillPlain();
  cell(1, 1)->kind = cell(2, 1)->kind;
  cell(1, 2)->link = kLinkRow;
  model()->setPuzzlePieceDirectionAll();
  // Cell (1, 1) now has kind 2. Its right neighbour is also 2 and the one above is in a group, so
  // those two bits are missing; left and below are both kind 3.
  EXPECT_EQ(cell(1, 1)->direction, kSwipeLeft | kSwipeDown);
  EXPECT_EQ(cell(1, 2)->direction, 0);  // a grouped cell gets no bits
}

// Every cell is still null here, so each call must cope with missing records. The refill then
// counts five empty cells per column, and positions outside the board give null.
TEST_F(DataPuzzleTest, EmptyModelIsSafeToSearchAndRefill) {
  DataPuzzle* m = model();
  EXPECT_EQ(m->checkAtackState(0, 0), -1);
  m->checkAtackStateAll();
  m->checkAtackLinkAll();
  m->setPuzzlePieceDirectionAll();
  m->movePuzzlePieceToDelete();
  m->moveReservePuzzlePieceToDelete();
  m->atackPuzzlePiece(0, 0);
  m->setChangeKindAll(2);
  EXPECT_EQ(m->getAutoAttackPoint(eng::Rect(0, 0, 6, 4)), eng::Vec2(-1, -1));
  m->createReservePuzzle();
  for (int j = 0; j < 5; ++j) EXPECT_NE(m->getDataPuzzlePieceReserve(0, j), nullptr);
  EXPECT_EQ(m->getDataPuzzlePieceReserve(0, 5), nullptr);
  EXPECT_EQ(m->getDataPuzzlePiece(7, 0), nullptr);
  EXPECT_EQ(m->getDataPuzzlePiece(0, -1), nullptr);
}

TEST_F(DataPuzzleTest, SecondDealReleasesEveryOldRecord) {
  model()->createInitPuzzle();
  eng::Ptr<DataPuzzlePiece> old = cell(3, 2);
  eng::Ptr<DataPuzzlePiece> oldReserve = model()->getDataPuzzlePieceReserve(3, 0);
  model()->createInitPuzzle();
  // The test's own pointer is the one reference left, so the model has let go of the old record.
  EXPECT_EQ(old->referenceCount(), 1);
  EXPECT_EQ(oldReserve->referenceCount(), 1);
  EXPECT_NE(cell(3, 2), old.get());
  EXPECT_NE(model()->getDataPuzzlePieceReserve(3, 0), nullptr);
  EXPECT_GE(env.logCount("DataPuzzle::releaseData "), 2);
}

// With one kind everywhere columns of five and squares are possible too; the row of seven must win
// in every cell.
TEST_F(DataPuzzleTest, AllOneKindMakesEveryRowAGroupOfSeven) {
  fillPlain();
  model()->setChangeKindAll(3);
  model()->checkAtackStateAll();
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) expectGroup(c, r, kLinkRow, 0, 6, r, r);
}

}  // namespace
