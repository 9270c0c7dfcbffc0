// One tile of the board (PuzzlePiece): its drag, its pictures by kind and link, its readouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Puzzle/PuzzlePiece.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/recorders.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace tw {
namespace {

using eng::testkit::addFrame;

// Records what a piece reports.
struct PieceRecorder : PuzzlePieceDelegate {
  // The prefixes name the callback and the cell is the one the piece passes in, which in a drag is
  // the neighbour's and not its own. A drag to the right from (2, 2) therefore records "changing
  // 3,2".
  virtual ~PieceRecorder() = default;
  void onResetMove(PuzzlePiece*, int c, int r) override { calls.push_back("reset " + cell(c, r)); }
  void onChanging(PuzzlePiece*, int c, int r) override { calls.push_back("changing " + cell(c, r)); }
  void onMoved(PuzzlePiece*, int c, int r) override { calls.push_back("moved " + cell(c, r)); }
  void onAutoMoved(PuzzlePiece*, int c, int r) override { calls.push_back("fell " + cell(c, r)); }
  void onReserve(PuzzlePiece*, int c, int r) override { calls.push_back("dropped " + cell(c, r)); }
  void onAttacking(PuzzlePiece*) override { calls.push_back("attacking"); }
  static std::string cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }
  // Kept in order of arrival, so comparing the whole vector checks the sequence and also that
  // nothing else was reported.
  std::vector<std::string> calls;
};

// Calls the piece's touch handlers directly with hand-made touches, then reads the outcome from
// rec and from the piece's position.
class PuzzlePieceTest : public EngineTest {
 protected:
  // A free red piece at (2, 2) in a running scene, swipeable in every direction.
  void SetUp() override {
    root = eng::Scene::create();
    env.runScene(root);
    piece = PuzzlePiece::create(Json::Value(0));
    root->addChild(piece);
    piece->setDelegate(&rec);
    // The record starts out empty, so kind, link, attack and direction are filled in before a drag
    // can mean anything.
    DataPuzzlePiece* d = piece->getData();
    d->kind = kPieceRed;
    d->link = kLinkFree;
    d->attack = kAttackMovable;
    d->direction = kSwipeUp | kSwipeDown | kSwipeLeft | kSwipeRight;
    // Seats the piece at the cell from which dragBy measures; a test that moves the piece must put
    // it back here before it drags again.
    piece->setPoint(2, 2);
  }
  // Touch list of one touch moved from `from` to `to`.
  void dragBy(float dx, float dy, bool release = true) {
    // Half of the 75-point cell is 37.5, so the finger starts at the centre of (2, 2).
    const eng::Vec2 start = PuzzlePiece::getPiecePoint(2, 2) + eng::Vec2(37.5f, 37.5f);
    eng::Touch touch(0, start);
    std::vector<eng::Touch*> list{&touch};
    piece->touchesBegan(list);
    // The whole distance is covered in one move, so the piece sees no step in between. With dx =
    // 80 its first move is already longer than a cell.
    touch.moveTo(start + eng::Vec2(dx, dy));
    piece->touchesMoved(list);
    if (release) piece->touchesEnded(list);
  }

  eng::Scene* root = nullptr;
  PuzzlePiece* piece = nullptr;
  PieceRecorder rec;
};

// Makes a piece of its own, because SetUp has already written a kind, a link and directions into
// the fixture's.
TEST_F(PuzzlePieceTest, FreshPieceIsAnEmptyRecordAtHome) {
  PuzzlePiece* p = PuzzlePiece::create(Json::Value(0));
  EXPECT_EQ(p->getData()->kind, 0);
  EXPECT_EQ(p->getImgFormat(), nullptr);
  EXPECT_EQ(p->getSubTag(), -1);
  EXPECT_EQ(p->contentSize(), eng::Size(75, 75));
  EXPECT_TRUE(p->isTouchEnable());
  EXPECT_TRUE(p->isAtHome());
  EXPECT_FALSE(p->isBusy());
  EXPECT_EQ(p->getLinkLabel()->text(), "");
}

// The threshold lies between 9 and 10 points. Both drags preview the swap with "changing 3,2", and
// the release then decides between "reset" and "moved".
TEST_F(PuzzlePieceTest, DragLengthDecidesBetweenSwapAndReturn) {
  struct Case {
    float dx, dy;
    std::vector<std::string> calls;
  } cases[] = {
      {9, 0, {"changing 3,2", "reset 3,2"}},    // too short: home, preview put back
      {10, 0, {"changing 3,2", "moved 3,2"}},   // far enough: committed
      {0, 30, {"changing 2,3", "moved 2,3"}},   // up
      {-30, 0, {"changing 1,2", "moved 1,2"}},  // left
      {0, -30, {"changing 2,1", "moved 2,1"}},  // down
      {80, 0, {}},  // the first move already reached a cell: no direction, nothing to commit
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    // The recorder and the piece serve every case, so the calls are cleared here and the piece is
    // seated again at the end of the pass. Otherwise a committed drag would leave its offset to
    // the next case.
    rec.calls.clear();
    dragBy(k.dx, k.dy);
    EXPECT_EQ(rec.calls, k.calls);
    // A committed drag leaves the piece under the finger for the board to seat; else it is home.
    const bool committed = !k.calls.empty() && k.calls.back().rfind("moved", 0) == 0;
    // For (10, 0) the piece is expected 10 points right of its home; for (9, 0) it is expected
    // exactly at home.
    EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(2, 2) + (committed ? eng::Vec2(k.dx, k.dy) : eng::Vec2()));
    piece->setPoint(2, 2);
  }
}

// Moving by (30, 8) keeps the larger, horizontal part and drops the 8. At (90, 8) the finger is
// more than 75 points away, so the piece stays at 30, yet the release still commits the swap with
// (3, 2) chosen earlier.
TEST_F(PuzzlePieceTest, FollowsTheFingerOnOneAxisOnlyAndFreezesPastACell) {
  const eng::Vec2 start = PuzzlePiece::getPiecePoint(2, 2) + eng::Vec2(37.5f, 37.5f);
  eng::Touch touch(0, start);
  std::vector<eng::Touch*> list{&touch};
  piece->touchesBegan(list);
  touch.moveTo(start + eng::Vec2(30, 8));
  piece->touchesMoved(list);
  EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(2, 2) + eng::Vec2(30, 0));
  touch.moveTo(start + eng::Vec2(90, 8));
  piece->touchesMoved(list);
  EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(2, 2) + eng::Vec2(30, 0));
  // Drops the "changing" report from the drag, leaving what the release alone produces.
  rec.calls.clear();
  piece->touchesEnded(list);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"moved 3,2"});
}

TEST_F(PuzzlePieceTest, DirectionWithoutItsBitMovesNothing) {
  // Replaces the mask from SetUp instead of adding to it: right was allowed before this call and
  // is refused after it.
  piece->setDirection(kSwipeUp);
  dragBy(30, 0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(2, 2));
}

// At (20, 0) the right neighbour is previewed. At (20, 40) the vertical part is larger, so the
// choice turns to the upper one. The reset has to come before the new "changing", or two
// neighbours would be displaced at once.
TEST_F(PuzzlePieceTest, ChangingDirectionPutsThePreviousNeighbourBackFirst) {
  const eng::Vec2 start = PuzzlePiece::getPiecePoint(2, 2) + eng::Vec2(37.5f, 37.5f);
  eng::Touch touch(0, start);
  std::vector<eng::Touch*> list{&touch};
  piece->touchesBegan(list);
  touch.moveTo(start + eng::Vec2(20, 0));
  piece->touchesMoved(list);
  touch.moveTo(start + eng::Vec2(20, 40));
  piece->touchesMoved(list);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"changing 3,2", "reset 3,2", "changing 2,3"}));
}

// A drag of 50 points would commit a swap on a free piece. Here the piece is a ready row member,
// so the release reports an attack and no swap.
TEST_F(PuzzlePieceTest, TapOnAReadyPieceFiresHoweverFarTheFingerMoved) {
  DataPuzzlePiece* d = piece->getData();
  d->link = kLinkRow;
  d->attack = kAttackReady;
  dragBy(50, 0);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"attacking"});
  EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(2, 2));  // a group member never follows
  rec.calls.clear();
  // With touch disabled even a motionless tap, which would otherwise fire, reports nothing.
  piece->setTouchEnable(false);
  dragBy(0, 0);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(PuzzlePieceTest, TouchOutsideTheBoxIsNotTaken) {
  // The centre of (4, 2) is two cells, or 150 points, to the right of the piece's own centre.
  eng::Touch touch(0, PuzzlePiece::getPiecePoint(4, 2) + eng::Vec2(37.5f, 37.5f));
  std::vector<eng::Touch*> list{&touch};
  piece->touchesBegan(list);
  EXPECT_FALSE(piece->isTouched());
  // One log entry is expected although the touch is refused, which shows that the handler did run.
  EXPECT_EQ(env.logCount("touchesBegan"), 1);
}

// Both moves take a number of rows to go down: 2 from row 2 gives "fell 2,0", and 2 from row 6
// gives "dropped 3,4".
TEST_F(PuzzlePieceTest, FallAndDropReportTheirTargetCellWhenTheyEnd) {
  DataPuzzlePiece* d = piece->getData();
  d->linkStartX = 2;
  d->linkEndX = 2;
  d->linkStartY = 2;
  d->linkEndY = 5;
  piece->moveToDelete(2);
  // The group's rows shift as soon as the fall starts, from 2..5 to 0..3, before any frame has
  // been stepped. The piece's own row does not follow, even after landing.
  EXPECT_EQ(d->linkStartY, 0);
  EXPECT_EQ(d->linkEndY, 3);
  EXPECT_TRUE(piece->isBusy());
  env.stepFrames(14);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"fell 2,0"});
  EXPECT_FALSE(piece->isBusy());
  EXPECT_EQ(piece->getRow(), 2);  // the board seats it when it hears of the landing
  rec.calls.clear();
  // Landing did not change the piece's cell, so it is seated anew for the drop. Row 6 lies above
  // the board, whose top row is 4.
  piece->setPoint(3, 6);
  piece->moveToReserve(2);
  env.stepFrames(14);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"dropped 3,4"});
  EXPECT_EQ(piece->position(), PuzzlePiece::getPiecePoint(3, 4));
}

TEST_F(PuzzlePieceTest, PicturesFollowKindAndLink) {
  addFrame("game_puzzle_ani_001_001.png", 75, 75);
  addFrame("game_puzzle_ani_001_009.png", 150, 150);
  addFrame("game_puzzle_tile_001_001.png", 75, 75);
  addFrame("game_puzzle_tile_001_002.png", 150, 150);
  addFrame("game_puzzle_tile_007_001.png", 75, 75);
  addFrame("game_puzzle_tile_007_002.png", 150, 150);
  addFrame("game_puzzle_effect_003_004.png", 75, 75);
  piece->setImg();
  EXPECT_EQ(piece->getPieceSprite()->frameName(), "game_puzzle_ani_001_001.png");
  EXPECT_EQ(piece->getTileSprite()->frameName(), "game_puzzle_tile_001_001.png");
  EXPECT_EQ(piece->getOverlaySprite()->frameName(), "game_puzzle_tile_007_001.png");
  EXPECT_EQ(piece->getGlintSprite()->frameName(), "game_puzzle_effect_003_004.png");
  EXPECT_EQ(piece->getPieceSprite()->position(), eng::Vec2(37.5f, 37.5f));

  // The bottom-left piece of a square draws all four cells; another member is blank.
  DataPuzzlePiece* d = piece->getData();
  // The group covers columns 2 to 3 and rows 2 to 3. The piece at (2, 2) is its start corner, so
  // it takes the size of two cells each way, 150 by 150.
  d->link = kLinkSquare;
  d->attack = kAttackReady;
  d->linkStartX = 2;
  d->linkEndX = 3;
  d->linkStartY = 2;
  d->linkEndY = 3;
  piece->setImg();
  EXPECT_EQ(piece->contentSize(), eng::Size(150, 150));
  EXPECT_EQ(piece->getPieceSprite()->frameName(), "game_puzzle_ani_001_009.png");
  EXPECT_EQ(piece->getTileSprite()->frameName(), "game_puzzle_tile_001_002.png");
  // The record still describes the same square; only the piece's cell changes. It is now the
  // top-right member, so it shrinks to one cell and shows neither piece nor tile.
  piece->setPoint(3, 3);
  piece->setImg();
  EXPECT_EQ(piece->contentSize(), eng::Size(75, 75));
  EXPECT_EQ(piece->getPieceSprite()->frameName(), "");
  EXPECT_EQ(piece->getTileSprite()->frameName(), "");

  // The overlay is the picture to check here, as the piece and tile pictures were already blank.
  d->kind = kPieceEmpty;
  piece->setImg();
  EXPECT_EQ(piece->getOverlaySprite()->frameName(), "");
}

// Every direction letter brings its own comma, hence the leading one in ",U,R". The other two
// codes come from the free link and the movable attack state set in SetUp.
TEST_F(PuzzlePieceTest, DebugReadoutsShowCodesAndDirectionLetters) {
  piece->setDirection(kSwipeUp | kSwipeRight);
  piece->setObj();
  EXPECT_EQ(piece->getDirectionLabel()->text(), ",U,R");
  EXPECT_EQ(piece->getLinkLabel()->text(), "SNO");
  EXPECT_EQ(piece->getAttackLabel()->text(), "AMR");
}

// Deleting keeps the column's x and changes the height, so the piece is parked over its own
// column.
TEST_F(PuzzlePieceTest, DeletedPieceIsParkedAboveTheBoardAndHidden) {
  piece->setDelete();
  EXPECT_EQ(piece->position(), eng::Vec2(PuzzlePiece::getPiecePoint(2, 2).x, 385));
  EXPECT_FALSE(piece->isVisible());
}

}  // namespace
}  // namespace tw
