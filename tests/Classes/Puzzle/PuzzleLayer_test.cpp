/*
 * Plays the puzzle board through touches and frames and checks what the player would cause: groups
 * marked, pieces swapped or put back, groups fired, new pieces dropped in and chains run. A test
 * builds a board from a seed, lays out the kinds it needs, then drags or taps; the board reports
 * attacks, combos and turns, which are recorded in rec. A tap on a ready group starts a chain: the
 * pieces fall, a timer runs after the landing, and the next ready group fires until none is left.
 * Game mode, stage and combo live in shared objects, and the mode is set before the board is
 * built. Only the first attack after a tap is fully fixed by the layout, since refilled pieces are
 * random and may prolong a chain.
 */
#include "Puzzle/PuzzleLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "puzzle_board_fixture.h"

namespace tw {
namespace {

// One layout with the group expected in it. Digits in the rows are kinds; the bounds include both
// ends, columns first and rows second.
struct GroupCase {
  const char* name;
  std::vector<std::string> rows;  // top (row 4) to bottom (row 0)
  int col, row;                   // a member to check
  int link, x0, x1, y0, y1;
};

// GoogleTest finds this by argument lookup and shows the case's name in messages instead of its
// raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

// Joins the board fixture with the table of cases, so each case runs on a fixture of its own.
class PuzzleGroupTest : public PuzzleBoardTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(PuzzleGroupTest, BoardSearchMarksTheGroup) {
  build(1);
  const GroupCase& k = GetParam();
  // The marks are read straight after the layout, so laying out already includes the search of the
  // board.
  layout(k.rows);
  const DataPuzzlePiece* d = piece(k.col, k.row)->getData();
  EXPECT_EQ(d->link, k.link);
  EXPECT_EQ(d->attack, kAttackReady);
  EXPECT_EQ(d->linkStartX, k.x0);
  EXPECT_EQ(d->linkEndX, k.x1);
  EXPECT_EQ(d->linkStartY, k.y0);
  EXPECT_EQ(d->linkEndY, k.y1);
}

// The strings run from row 4 down to row 0. In ColumnOfFour the twos stand in column 3 of the
// upper four strings, which are rows 4 to 1, hence the bounds 3, 3, 1, 4. The later cases overlap
// two shapes to pin which one wins. The lambda turns each name into the test's suffix, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Groups, PuzzleGroupTest,
    testing::Values(
        GroupCase{"RowOfFour", {".......", ".......", ".......", ".......", ".1111.."}, 2, 0, kLinkRow, 1, 4, 0, 0},
        GroupCase{"RowOfFive", {".......", ".......", ".......", ".11111.", "......."}, 5, 1, kLinkRow, 1, 5, 1, 1},
        GroupCase{"RowOfSeven", {"3333333", ".......", ".......", ".......", "......."}, 0, 4, kLinkRow, 0, 6, 4, 4},
        GroupCase{
            "ColumnOfFour", {"...2...", "...2...", "...2...", "...2...", "......."}, 3, 1, kLinkColumn, 3, 3, 1, 4},
        GroupCase{
            "ColumnOfFive", {"..1....", "..1....", "..1....", "..1....", "..1...."}, 2, 4, kLinkColumn, 2, 2, 0, 4},
        GroupCase{"Square", {".......", ".......", ".......", ".....22", ".....22"}, 6, 1, kLinkSquare, 5, 6, 0, 1},
        // The lowest, leftmost cell decides: (0, 0) finds the square before the row of four.
        GroupCase{"SquareBeatsRowOfFour",
                  {".......", ".......", ".......", "11.....", "1111..."},
                  0,
                  0,
                  kLinkSquare,
                  0,
                  1,
                  0,
                  1},
        // A full column beats a row of four crossing it at the searched cell.
        GroupCase{"FullColumnBeatsRowOfFour",
                  {"...1...", "...1...", "1111...", "...1...", "...1..."},
                  3,
                  2,
                  kLinkColumn,
                  3,
                  3,
                  0,
                  4},
        // A row of four beats a column of four sharing its end cell.
        GroupCase{"RowOfFourBeatsColumnOfFour",
                  {".......", "...1...", "...1...", "...1...", "1111..."},
                  3,
                  0,
                  kLinkRow,
                  0,
                  3,
                  0,
                  0},
        // A row of five beats a square containing the searched cell.
        GroupCase{"RowOfFiveBeatsSquare",
                  {".......", ".......", ".......", "11.....", "11111.."},
                  0,
                  0,
                  kLinkRow,
                  0,
                  4,
                  0,
                  0}),
    [](const testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

// The cell where a search begins decides between overlapping shapes. Starting at (0, 0) the square
// takes two cells of the bottom row, and the two ones left over are too few for a group.
TEST_F(PuzzleBoardTest, SquareLeavesTheRestOfTheRowFreeButASwapIntoTheRowEndMakesTheRow) {
  build(1);
  layout({".......", ".......", ".......", "11.....", "1111..."});
  EXPECT_EQ(piece(2, 0)->getData()->link, kLinkFree);
  EXPECT_EQ(piece(3, 0)->getData()->link, kLinkFree);
  // Searched from (3, 0) first, as after a swap into that cell, the same cells make the row.
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 5; ++r) {
      // All marks are wiped by hand, because cells that are already linked would hide the effect
      // of the new starting cell.
      DataPuzzlePiece* d = piece(c, r)->getData();
      d->link = kLinkFree;
      d->attack = kAttackMovable;
      d->clearGroup();
    }
  // Cell (3, 0) belongs to no square, so it finds the row in columns 0 to 3. That claims (0, 0),
  // and the former square's upper cell (0, 1) stays free.
  board->checkAttackReady(3, 0);
  EXPECT_EQ(piece(0, 0)->getData()->link, kLinkRow);
  EXPECT_EQ(piece(0, 1)->getData()->link, kLinkFree);
}

// The board's deal goes column by column and drops one number before each kind. The remainder by 4
// plus 1 gives kinds 1 to 4.
TEST_F(PuzzleBoardTest, DealDrawsTwoNumbersPerPieceColumnByColumnAndNeverBlack) {
  srand48(2024);
  std::vector<int> expected(35);
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 5; ++r) {
      lrand48();
      expected[r * 7 + c] = static_cast<int>(lrand48() % 4) + 1;
    }
  // Uses the seed from above, so the deal repeats the sequence drawn by hand. The expected kinds
  // are drawn first because both use the same global stream.
  build(2024);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_EQ(kind(c, r), expected[r * 7 + c]) << c << "," << r;
  expectInvariants();
}

// A swap needs no group to be valid in this game: the pieces change places for good and the turn
// is counted.
TEST_F(PuzzleBoardTest, SwapWithoutGroupStandsAndCountsATurnInTurnMode) {
  UserData::getInstance()->setgamemode(1);
  build(1);
  layout({".......", ".......", ".......", ".......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  PuzzlePiece* blue = piece(1, 0);
  // Drops the calls made while building, so that the first one recorded belongs to the drag.
  audio().clear();
  drag(0, 0, 40, 0);
  EXPECT_EQ(piece(1, 0), red);
  EXPECT_EQ(piece(0, 0), blue);
  EXPECT_EQ(red->position(), PuzzlePiece::getPiecePoint(1, 0));
  EXPECT_EQ(blue->position(), PuzzlePiece::getPiecePoint(0, 0));
  EXPECT_EQ(rec.turns, 1);
  EXPECT_TRUE(rec.attacks.empty());
  ASSERT_FALSE(audio().calls().empty());
  // Finding the text at position 0 is a prefix test; whatever follows the file name in the
  // recorded call is ignored.
  EXPECT_EQ(audio().calls().front().rfind("playEffect Sound/game_se_puzzle_move_001.mp3", 0), 0u);
  expectInvariants();
}

// A drag of 9 is enough to start the preview but too short to commit, while the 40 used elsewhere
// commits. The table must not change before the release decides.
TEST_F(PuzzleBoardTest, ShortDragPutsBothPiecesBackAndCountsNoTurn) {
  UserData::getInstance()->setgamemode(1);
  build(1);
  layout({".......", ".......", ".......", ".......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  PuzzlePiece* blue = piece(1, 0);
  const eng::Vec2 p = centre(0, 0);
  env.touchBegan(p);
  env.touchMoved(p + eng::Vec2(9, 0));
  env.stepFrames(10);  // the neighbour slides in as a preview
  EXPECT_FALSE(blue->isAtHome());
  env.touchEnded(p + eng::Vec2(9, 0));
  EXPECT_EQ(piece(0, 0), red);
  EXPECT_EQ(piece(1, 0), blue);
  EXPECT_TRUE(blue->isAtHome());
  EXPECT_EQ(blue->position(), PuzzlePiece::getPiecePoint(1, 0));
  EXPECT_EQ(red->position(), PuzzlePiece::getPiecePoint(0, 0));
  EXPECT_EQ(rec.turns, 0);
  expectInvariants();
}

// The red piece at (3, 1) goes down next to the three reds in columns 0 to 2, which completes a
// row of four.
TEST_F(PuzzleBoardTest, SwapThatMakesARowMarksItReadyAndPlaysTheSetSound) {
  UserData::getInstance()->setgamemode(0);
  build(1);
  layout({".......", ".......", ".......", "...1...", "111...."});
  audio().clear();
  drag(3, 1, 0, -40);  // down into (3, 0)
  for (int c = 0; c <= 3; ++c) EXPECT_EQ(piece(c, 0)->getData()->link, kLinkRow) << c;
  EXPECT_EQ(rec.turns, 0);  // time mode: the clock makes the turns
  // The move sound is played as well, so the set sound is looked for among all calls and not only
  // at the front.
  bool setSound = false;
  for (const std::string& call : audio().calls())
    setSound |= call.rfind("playEffect Sound/game_se_puzzle_set_001.mp3", 0) == 0;
  EXPECT_TRUE(setSound);
  expectInvariants();
}

// Two neighbours of one kind may not be swapped, since that would change nothing. The refusal
// shows already during the drag: neither the held piece nor the neighbour leaves its place.
TEST_F(PuzzleBoardTest, DragAgainstTheDirectionMaskMovesAndPreviewsNothing) {
  build(1);
  layout({".......", ".......", ".......", ".......", "11.2222"});
  PuzzlePiece* left = piece(0, 0);
  PuzzlePiece* same = piece(1, 0);
  env.touchBegan(centre(0, 0));
  env.touchMoved(centre(0, 0) + eng::Vec2(30, 0));
  env.stepFrames(10);
  EXPECT_TRUE(same->isAtHome());
  EXPECT_EQ(same->position(), PuzzlePiece::getPiecePoint(1, 0));
  EXPECT_EQ(left->position(), PuzzlePiece::getPiecePoint(0, 0));
  env.touchEnded(centre(0, 0) + eng::Vec2(30, 0));
  EXPECT_EQ(piece(0, 0), left);
  EXPECT_EQ(piece(1, 0), same);
  // Towards a piece of a group: nothing either.
  PuzzlePiece* beside = piece(2, 0);
  // Column 3 begins the row of twos, and a grouped piece cannot be pushed out by a swap.
  drag(2, 0, 40, 0);
  EXPECT_EQ(piece(2, 0), beside);
  expectInvariants();
}

// Only one neighbour may be displaced at a time, so a change of direction has to undo the old
// preview before the new one starts.
TEST_F(PuzzleBoardTest, ChangingTheDragFromRightToUpPutsTheRightNeighbourBack) {
  build(1);
  layout({".......", ".......", ".......", "2......", "13....."});
  PuzzlePiece* right = piece(1, 0);
  PuzzlePiece* up = piece(0, 1);
  const eng::Vec2 p = centre(0, 0);
  env.touchBegan(p);
  env.touchMoved(p + eng::Vec2(20, 0));
  env.stepFrames(10);
  EXPECT_FALSE(right->isAtHome());
  // The offset is now 20 across and 40 up, so the longer vertical part sets the direction. The
  // right neighbour is checked without a frame in between: it goes back at once, not by sliding.
  env.touchMoved(p + eng::Vec2(20, 40));
  EXPECT_TRUE(right->isAtHome());
  EXPECT_EQ(right->position(), PuzzlePiece::getPiecePoint(1, 0));
  env.stepFrames(10);
  EXPECT_FALSE(up->isAtHome());
  env.touchEnded(p + eng::Vec2(20, 40));
  EXPECT_EQ(piece(0, 1)->getData()->kind, 1);
  EXPECT_EQ(piece(0, 0), up);
  expectInvariants();
}

// The distance of 40 would commit on a normal release; a cancelled touch has to put both pieces
// back whatever the distance.
TEST_F(PuzzleBoardTest, CancelledDragCommitsNothing) {
  UserData::getInstance()->setgamemode(1);
  build(1);
  layout({".......", ".......", ".......", ".......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  PuzzlePiece* blue = piece(1, 0);
  env.touchBegan(centre(0, 0));
  env.touchMoved(centre(0, 0) + eng::Vec2(40, 0));
  env.stepFrames(10);
  env.touchCancelled(centre(0, 0) + eng::Vec2(40, 0));
  EXPECT_EQ(piece(0, 0), red);
  EXPECT_EQ(piece(1, 0), blue);
  EXPECT_TRUE(blue->isAtHome());
  EXPECT_EQ(red->position(), PuzzlePiece::getPiecePoint(0, 0));
  EXPECT_EQ(rec.turns, 0);
  expectInvariants();
}

// The second finger makes a complete downward swap of its own. If it were followed, a turn would
// be counted before the first finger moves.
TEST_F(PuzzleBoardTest, OnlyTheFirstFingerIsFollowed) {
  UserData::getInstance()->setgamemode(1);
  build(1);
  layout({".......", ".......", ".......", "3......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  env.touchBegan(centre(0, 0), 0);
  env.touchBegan(centre(0, 1), 1);  // ignored
  env.touchMoved(centre(0, 1) + eng::Vec2(0, -40), 1);
  env.touchEnded(centre(0, 1) + eng::Vec2(0, -40), 1);
  EXPECT_EQ(rec.turns, 0);
  env.touchMoved(centre(0, 0) + eng::Vec2(40, 0), 0);
  env.touchEnded(centre(0, 0) + eng::Vec2(40, 0), 0);
  EXPECT_EQ(piece(1, 0), red);
  EXPECT_EQ(rec.turns, 1);
  expectInvariants();
}

// Two separate conditions keep touches away: the battle has not started, or the board is hidden.
// The same drag is tried under each and then once with both lifted.
TEST_F(PuzzleBoardTest, NoTouchReachesThePiecesBeforePlayOrWhileHidden) {
  UserData::getInstance()->setgamemode(1);
  build(1, /*play=*/false);
  layout({".......", ".......", ".......", ".......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  env.clearLog();
  drag(0, 0, 40, 0);
  EXPECT_EQ(piece(0, 0), red);
  EXPECT_EQ(env.logCount("touchesBegan"), 0);
  game->startGame();
  board->showPuzzle(false);
  drag(0, 0, 40, 0);
  EXPECT_EQ(piece(0, 0), red);
  EXPECT_EQ(rec.turns, 0);
  board->showPuzzle(true);
  drag(0, 0, 40, 0);
  EXPECT_EQ(piece(1, 0), red);
  // Each of the 35 pieces logs a touch that reaches it, so 35 lines mean that just the last drag
  // was delivered and the two refused ones reached no piece.
  EXPECT_EQ(env.logCount("touchesBegan"), 35);
}

// The attack packs its cells into a Rect as first column, first row, last column, last row, so the
// last two values are not a width and height. The column in the first case, column 3 in rows 1 to
// 4, becomes (3, 1, 3, 4).
TEST_F(PuzzleBoardTest, TapOnAReadyGroupReportsItsKindLinkAndPackedCells) {
  struct Case {
    std::vector<std::string> rows;
    int tapCol, tapRow;
    int kind, link;
    eng::Rect cells;
  } cases[] = {
      {{"...2...", "...2...", "...2...", "...2...", "......."}, 3, 3, 2, kLinkColumn, eng::Rect(3, 1, 3, 4)},
      {{".......", ".......", ".......", ".....33", ".....33"}, 6, 1, 3, kLinkSquare, eng::Rect(5, 0, 6, 1)},
      {{".......", ".......", "11111..", ".......", "......."}, 2, 2, 1, kLinkRow, eng::Rect(0, 2, 4, 2)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cells.origin.x);
    build(5);
    layout(k.rows);
    // The record outlives a case, so it is emptied to make index 0 the attack of this tap.
    rec.attacks.clear();
    rec.combos = 0;
    tap(k.tapCol, k.tapRow);
    ASSERT_GE(rec.attacks.size(), 1u);
    EXPECT_EQ(rec.attacks[0].kind, k.kind);
    EXPECT_EQ(rec.attacks[0].link, k.link);
    EXPECT_EQ(rec.attacks[0].cells, k.cells);
    // Read before any frame passes: the tap itself counts as the first combo, and later chain
    // steps add to it.
    EXPECT_EQ(rec.combos, 1);
    EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO(), 1);
    EXPECT_TRUE(board->isChainRunning());
    settle();
    expectInvariants();
    // Tear the scene down for the next case.
    eng::Director::instance().replaceScene(eng::Scene::create());
    // Lets the scene change take effect before the next case builds its board.
    env.stepFrames(2);
  }
}

// A ready row lies elsewhere on the board, so this also shows that a tap fires only the group
// under the finger.
TEST_F(PuzzleBoardTest, TapOnAFreePieceFiresNothing) {
  build(1);
  layout({".......", ".......", ".......", ".......", "1111..."});
  tap(5, 0);
  EXPECT_TRUE(rec.attacks.empty());
  EXPECT_FALSE(board->isChainRunning());
}

// Nothing lies above the top row, so the four gaps are filled purely by new pieces, each falling
// one row.
TEST_F(PuzzleBoardTest, TopRowFiredRefillsOneRowInATenthOfASecond) {
  build(3);
  layout({"1111...", ".......", ".......", ".......", "......."});
  PuzzlePiece* below = piece(0, 3);
  tap(1, 4);
  // The new pieces stand in the table at once, dropping from row 5.
  for (int c = 0; c <= 3; ++c) {
    EXPECT_TRUE(piece(c, 4)->isBusy());
    // The table already has the piece at row 4, while getRow still tells the row it falls from
    // until it lands.
    EXPECT_EQ(piece(c, 4)->getRow(), 5);
  }
  EXPECT_EQ(piece(0, 3), below);
  // One row takes 0.1 s, which is 6 frames at 60 per second; two more leave room for the landing.
  env.stepFrames(8);
  for (int c = 0; c <= 3; ++c) {
    EXPECT_FALSE(piece(c, 4)->isBusy());
    EXPECT_EQ(piece(c, 4)->position(), PuzzlePiece::getPiecePoint(c, 4));
  }
  settle();
  expectInvariants();
}

// Four cells in one column empty together. The piece from row 4 drops to row 0, and rows 1 to 4
// are filled from above.
TEST_F(PuzzleBoardTest, ColumnFiredLetsThePieceAboveFallAndFourDropIn) {
  build(3);
  layout({".......", "..1....", "..1....", "..1....", "..1...."});
  PuzzlePiece* top = piece(2, 4);
  tap(2, 0);
  EXPECT_EQ(piece(2, 0), top);
  EXPECT_TRUE(top->isBusy());
  // All pieces of the column fall the same four rows: the one bound for row 1 starts at row 5, the
  // one for row 4 at row 8.
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(piece(2, r)->getRow(), 4 + r);
  env.stepFrames(26);  // 0.4 s and a frame or two
  EXPECT_FALSE(top->isBusy());
  EXPECT_EQ(top->getRow(), 0);
  EXPECT_EQ(top->position(), PuzzlePiece::getPiecePoint(2, 0));
  settle();
  expectInvariants();
}

// A group survives a fall only if all of its columns fall with it. Otherwise its members would end
// up in different rows while still marked as linked.
TEST_F(PuzzleBoardTest, GroupStickingOutOfTheFiredColumnsIsBrokenAndOneInsideFallsWhole) {
  build(3);
  // Square fired at columns 3-4, rows 0-1; a row of four at row 3 spans columns 2-5 (sticks out);
  // nothing else matches.
  layout({".......", "..2222.", ".......", "...11..", "...11.."});
  ASSERT_EQ(piece(2, 3)->getData()->link, kLinkRow);
  PuzzlePiece* outside = piece(2, 3);
  tap(3, 0);
  // Columns 3 and 4 drop two rows while 2 and 5 stay, so the row of twos is torn. Its outer pieces
  // keep their cells but lose the link.
  EXPECT_EQ(outside->getData()->link, kLinkFree);
  EXPECT_EQ(piece(2, 3), outside);
  EXPECT_EQ(piece(5, 3)->getData()->link, kLinkFree);
  settle();
  expectInvariants();

  // A column of four above a fired row of five, inside its columns, falls whole and stays ready.
  layout({"..3....", "..3....", "..3....", "..3....", "......."});
  layout({"..3....", "..3....", "..3....", "..3....", "11111.."});
  ASSERT_EQ(piece(2, 1)->getData()->link, kLinkColumn);
  // Starts the record afresh, so indices 0 and 1 below are the tapped row and the chain's first
  // step.
  rec.attacks.clear();
  tap(0, 0);
  ASSERT_GE(rec.attacks.size(), 1u);
  EXPECT_EQ(rec.attacks[0].cells, eng::Rect(0, 0, 4, 0));
  const DataPuzzlePiece* d = piece(2, 0)->getData();
  EXPECT_EQ(d->link, kLinkColumn);
  // The bounds moved down with the pieces, from rows 1 to 4 to rows 0 to 3. Stale bounds would
  // make the chain fire the wrong cells.
  EXPECT_EQ(d->linkStartY, 0);
  EXPECT_EQ(d->linkEndY, 3);
  // ... and, standing above the tapped group, is fired by the chain.
  settle();
  ASSERT_GE(rec.attacks.size(), 2u);
  EXPECT_EQ(rec.attacks[1].cells, eng::Rect(2, 0, 2, 3));
  expectInvariants();
}

TEST_F(PuzzleBoardTest, ChainOfThreeCountsTheComboAndPacesEveryStep) {
  build(11);
  // Three row groups stacked in columns 0-3: the tap fires the bottom one, the chain the others.
  layout({".......", ".......", "3333...", "2222...", "1111..."});
  // Set by hand so that the end of the chain can be seen to clear it.
  game->setStopTurn(true);
  tap(0, 0);
  EXPECT_TRUE(board->isChainRunning());
  settle();
  ASSERT_GE(rec.attacks.size(), 3u);
  EXPECT_EQ(rec.attacks[0].kind, 1);
  EXPECT_EQ(rec.attacks[1].kind, 2);
  EXPECT_EQ(rec.attacks[2].kind, 3);
  // Each firing lowers the stack by one row, so every group is at row 0 by the time its turn
  // comes.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.attacks[i].cells, eng::Rect(0, 0, 3, 0)) << i;
  EXPECT_EQ(rec.combos, static_cast<int>(rec.attacks.size()));
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO(), rec.combos);
  // Each step: a drop of one row (0.1 s), then the 0.8 s chain timer after it landed.
  for (std::size_t i = 1; i < rec.attacks.size(); ++i) {
    // At 60 frames per second the drop takes 6 frames and the timer 48, which makes 54; up to
    // three more are allowed for frames between the steps. Steps that come from lucky refills must
    // keep the same pace.
    const auto gap = rec.attacks[i].frame - rec.attacks[i - 1].frame;
    EXPECT_GE(gap, 54u) << i;
    EXPECT_LE(gap, 57u) << i;
  }
  EXPECT_FALSE(board->isChainRunning());
  EXPECT_FALSE(game->isStopTurn());
  expectInvariants();
}

// Hiding the board has to stop the timer, not just the drawing, or a chain would go on unseen.
TEST_F(PuzzleBoardTest, ChainTimerWaitsEightTenthsAfterTheLandingAndPausesWhileHidden) {
  build(11);
  layout({".......", ".......", ".......", "2222...", "1111..."});
  tap(0, 0);
  const std::uint64_t tapFrame = eng::Director::instance().frameCount();
  env.stepFrames(8);  // the drop has landed
  ASSERT_FALSE(piece(0, 4)->isBusy());
  const std::uint64_t landed = eng::Director::instance().frameCount();
  env.stepFrames(44);  // 0.73 s after landing: not yet
  EXPECT_EQ(rec.attacks.size(), 1u);
  board->showPuzzle(false);
  // Three seconds are 180 frames, far more than the rest of the timer, so a timer that kept
  // running would fire here.
  env.stepSeconds(3);
  EXPECT_EQ(rec.attacks.size(), 1u);
  board->showPuzzle(true);
  env.stepFrames(8);
  ASSERT_EQ(rec.attacks.size(), 2u);
  // The hidden 180 frames are taken off. What remains is 44 frames before hiding and at most 8
  // after, 52 in all, against the 48 of the timer.
  EXPECT_LE(rec.attacks[1].frame - landed - 180, 52u);
  (void)tapFrame;
  settle();
  expectInvariants();
}

// Swaps and taps during a chain would alter cells that the chain is about to fire or refill.
TEST_F(PuzzleBoardTest, NoTouchIsAcceptedWhileAChainRuns) {
  UserData::getInstance()->setgamemode(1);
  build(11);
  layout({"......2", "......2", "......2", "2222..2", "1111..."});
  tap(0, 0);
  ASSERT_TRUE(board->isChainRunning());
  // After 20 frames the drop has landed but the timer still has well over half to go, so the board
  // looks at rest while the chain is running.
  env.stepFrames(20);
  PuzzlePiece* free = piece(5, 0);
  drag(5, 0, 40, 0);
  tap(6, 3);  // a ready column outside the tapped columns
  EXPECT_EQ(piece(5, 0), free);
  EXPECT_EQ(rec.turns, 0);
  EXPECT_EQ(rec.attacks.size(), 1u);
  // Even a piece that still takes touches neither swaps nor fires while the chain runs.
  free->setTouchEnable(true);
  piece(6, 3)->setTouchEnable(true);
  drag(5, 0, 40, 0);
  tap(6, 3);
  EXPECT_EQ(piece(5, 0), free);
  EXPECT_EQ(rec.turns, 0);
  EXPECT_EQ(rec.attacks.size(), 1u);
  settle();
  // The column outside the tapped group's columns stays ready after the chain.
  EXPECT_EQ(piece(6, 3)->getData()->link, kLinkColumn);
  expectInvariants();
}

// Black pieces enter only through refills, and the combo at that moment decides whether they can.
TEST_F(PuzzleBoardTest, RefillKindFollowsTheCombo) {
  struct Case {
    int pinned;
    int minBlack, maxBlack;
  } cases[] = {{-1, 0, 0}, {6, 20, 50}};  // the tapped group refills with combo 1; from 6 on: half
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pinned);
    build(17);
    rec.pinnedCombo = k.pinned;
    int black = 0;
    for (int round = 0; round < 10; ++round) {
      // Makes every row a group of seven, so a tap on row 4 empties exactly the top row and each
      // round yields seven new pieces.
      board->setChangeKindAll(1);
      tap(3, 4);
      // Counted before any frame passes, so later chain steps add nothing. Ten rounds give 70
      // pieces; with half of them black about 35 are expected, and 20 to 50 leaves room for
      // chance.
      for (int c = 0; c < 7; ++c) black += kind(c, 4) == kPieceBlack;
      settle();
    }
    EXPECT_GE(black, k.minBlack);
    EXPECT_LE(black, k.maxBlack);
    eng::Director::instance().replaceScene(eng::Scene::create());
    env.stepFrames(2);
  }
}

// The battle ends while pieces are still falling. They may land, but the landing must not start
// the timer that would fire the row of twos.
TEST_F(PuzzleBoardTest, AfterTheBattleEndsLandingsStartNoChainStep) {
  build(11);
  layout({".......", ".......", ".......", "2222...", "1111..."});
  tap(0, 0);
  game->onGameEnd(false);
  // Much longer than the 0.9 s that a drop and the timer take together.
  env.stepSeconds(3);
  EXPECT_EQ(rec.attacks.size(), 1u);
  EXPECT_EQ(board->getActionByTag(PuzzleLayer::kChainTimerTag), nullptr);
}

TEST_F(PuzzleBoardTest, SoundEffectsObeyTheSetting) {
  UserData::getInstance()->setisSettingSoundEffect(false);
  build(1);
  layout({".......", ".......", ".......", "...1...", "111...."});
  audio().clear();
  // This drag would give both the move and the set sound, and the tap after it fires the finished
  // row, so several occasions for a sound are covered.
  drag(3, 1, 0, -40);
  tap(0, 0);
  EXPECT_TRUE(audio().calls().empty());
}

// The board also searches after the change, as the links are there without a further call. Column
// 3 stands for its whole row, since every member carries the same bounds.
TEST_F(PuzzleBoardTest, ChangeKindAllMakesEveryRowAGroupOfSeven) {
  build(1);
  board->setChangeKindAll(2);
  for (int r = 0; r < 5; ++r) {
    const DataPuzzlePiece* d = piece(3, r)->getData();
    EXPECT_EQ(d->link, kLinkRow);
    EXPECT_EQ(d->linkStartX, 0);
    EXPECT_EQ(d->linkEndX, 6);
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The sheet is (stage - 1) / 20 + 1 in whole numbers: stage 20 gives 1, stage 21 gives 2 and stage
// 160 gives 8. The order of the cases matters, because stage 1 relies on stage 20 having used
// sheet 1 before.
TEST_F(PuzzleBoardTest, StageNumberPicksTheSheetEveryTwentyStages) {
  // The frame cache names a missing frame once, so the background is checked at each sheet's first use.
  const struct {
    int stage, sheet;
    bool firstOfSheet;
  } cases[] = {{20, 1, true}, {1, 1, false}, {21, 2, true}, {160, 8, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stage);
    // Each case counts only its own lines, so the log is emptied before the layer is created.
    env.clearLog();
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(k.stage);
    ASSERT_NE(PuzzleLayer::create(), nullptr);
    const std::string n = std::to_string(k.sheet);
    EXPECT_EQ(env.logCount("\"Game/play_stage_0" + n + ".plist\""), 1);
    EXPECT_EQ(env.logCount("\"game_stage_bg_00" + n + "_003.png\""), k.firstOfSheet ? 1 : 0);
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Hiding in the middle of a drag must act like a cancel, because the release is lost. Otherwise
// the neighbour would stay displaced and the board would go on waiting for a finger that has
// already gone.
TEST_F(PuzzleBoardTest, HidingTheBoardEndsTheGestureInProgress) {
  UserData::getInstance()->setgamemode(1);
  build(1);
  layout({".......", ".......", ".......", ".......", "12....."});
  PuzzlePiece* red = piece(0, 0);
  PuzzlePiece* blue = piece(1, 0);
  env.touchBegan(centre(0, 0));
  env.touchMoved(centre(0, 0) + eng::Vec2(40, 0));
  env.stepFrames(10);
  board->showPuzzle(false);  // the release below never reaches the paused board
  env.touchEnded(centre(0, 0) + eng::Vec2(40, 0));
  board->showPuzzle(true);
  // Both pieces are home without a further frame, and no turn was counted although the drag was
  // long enough to commit.
  EXPECT_TRUE(blue->isAtHome());
  EXPECT_EQ(red->position(), PuzzlePiece::getPiecePoint(0, 0));
  EXPECT_EQ(rec.turns, 0);
  drag(0, 0, 40, 0);  // the next finger is followed
  EXPECT_EQ(piece(1, 0), red);
  EXPECT_EQ(rec.turns, 1);
  expectInvariants();
}

}  // namespace
}  // namespace tw
