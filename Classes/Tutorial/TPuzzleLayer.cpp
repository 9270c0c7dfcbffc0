/*
 * Replaces the puzzle's piece kinds with fixed tables, so that the scripted moves find the board
 * they expect. dealKind and refillKind supply the kinds, and createPuzzleReserve rolls the refill
 * table as rows are used up. The layer is its own base-class delegate and passes turn, attack and
 * combo events on to the tutorial's delegate. Touch is opened piece by piece and shut again by
 * each attack.
 */
#include "Tutorial/TPuzzleLayer.h"

#include <algorithm>
#include <iterator>

#include "Data/DataGameSetup.h"
#include "Puzzle/PuzzlePiece.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/TPuzzleLayerDelegate.h"
#include "Tutorial/TutorialScene.h"

namespace {
const PuzzleLayerSettings kSettings{
    .backgroundFrame = "game_stage_bg_001_003.png",
    .touchesWhilePlaying = false,
    .pauseWhenHidden = false,
    .logTouchesBegan = true,
};
// From this combo on every new piece takes row 1 of the refill table (its black piece in column 3).
constexpr int kBlackRefillCombo = 3;
}  // namespace

// clang-format off
const int TPuzzleLayer::TUTORIAL_PUZZLE_START[kPuzzleRows][kPuzzleCols] = {
    {4, 3, 4, 2, 1, 3, 2},
    {2, 3, 4, 4, 3, 3, 2},
    {4, 3, 2, 4, 4, 4, 1},
    {2, 2, 3, 2, 1, 1, 1},
    {1, 3, 1, 4, 1, 3, 1},
};
// Indexed [row][col] like the other tables. Rows 1, 2 and 3 each hold a run of four equal kinds in
// columns 1 to 4: 2, 1 and 4.
const int TPuzzleLayer::TUTORIAL_PUZZLE_CHANGE[kPuzzleRows][kPuzzleCols] = {
    {4, 3, 3, 2, 4, 3, 2},
    {4, 2, 2, 2, 2, 3, 2},
    {3, 1, 1, 1, 1, 4, 2},
    {2, 4, 4, 4, 4, 1, 1},
    {1, 3, 1, 4, 1, 3, 3},
};
// The unchanging source of the refill order. The working copy, TUTORIAL_RPUZZLE_1, is static and
// rolled in place, so all layers share it and each init rewinds it.
const int TPuzzleLayer::TUTORIAL_RPUZZLE_1_DEAL[kPuzzleRows][kPuzzleCols] = {
    {4, 2, 3, 1, 4, 2, 3},
    {3, 4, 2, 6, 1, 4, 2},
    {2, 3, 1, 4, 2, 3, 1},
    {1, 4, 2, 3, 1, 4, 2},
    {3, 2, 4, 2, 3, 1, 4},
};
// clang-format on
int TPuzzleLayer::TUTORIAL_RPUZZLE_1[kPuzzleRows][kPuzzleCols] = {};

TPuzzleLayer* TPuzzleLayer::create() { return eng::createObject<TPuzzleLayer>(); }

TPuzzleLayer::TPuzzleLayer() : PuzzleLayer(kSettings), tutorialDelegate(nullptr) {}

TPuzzleLayer::~TPuzzleLayer() = default;

// The table is restored before the base init, so any refill made there already reads the dealt
// order. The tutorial delegate is cleared, so it must be set after create.
bool TPuzzleLayer::init() {
  // A second tutorial in the same run refills as the first did.
  std::copy(&TUTORIAL_RPUZZLE_1_DEAL[0][0], &TUTORIAL_RPUZZLE_1_DEAL[0][0] + kPuzzleRows * kPuzzleCols,
            &TUTORIAL_RPUZZLE_1[0][0]);
  if (!PuzzleLayer::init()) return false;
  PuzzleLayer::setDelegate(this);
  tutorialDelegate = nullptr;
  return true;
}

int TPuzzleLayer::dealKind(int col, int row) { return TUTORIAL_PUZZLE_START[row][col]; }

// The black case ignores reserveRow but still reads the rolled table: row 1 is dealt row 1 at
// first, dealt row 2 after one roll, and dealt row 1 again after four.
int TPuzzleLayer::refillKind(int col, int reserveRow) {
  const bool black = DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO() >= kBlackRefillCombo;
  return TUTORIAL_RPUZZLE_1[black ? 1 : reserveRow][col];
}

void TPuzzleLayer::createPuzzleReserve(eng::Rect area) {
  PuzzleLayer::createPuzzleReserve(area);
  // Only a refill across the full board rolls the table: x 0 with width 6 passes, x 2 with width 6
  // gives 4 and returns. Rolling after the base call lets refillKind serve this refill from the
  // unshifted rows.
  if (area.size.width - area.origin.x < kPuzzleCols - 1) return;
  // Rows 1..4 move down to 0..3; row 4 takes the new row 0 (the old row 1).
  std::copy(&TUTORIAL_RPUZZLE_1[1][0], &TUTORIAL_RPUZZLE_1[0][0] + kPuzzleRows * kPuzzleCols,
            &TUTORIAL_RPUZZLE_1[0][0]);
  std::copy(std::begin(TUTORIAL_RPUZZLE_1[0]), std::end(TUTORIAL_RPUZZLE_1[0]), TUTORIAL_RPUZZLE_1[kPuzzleRows - 1]);
}

// Needs a piece in every cell, since the result of getPuzzlePiece is used unchecked.
void TPuzzleLayer::setPuzzlePieceAllDisable() {
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) getPuzzlePiece(c, r)->setTouchEnable(false);
}

// Adds to the pieces already enabled, so call setPuzzlePieceAllDisable first to leave just one
// open. A direction of -1 keeps the piece's present one.
void TPuzzleLayer::setPuzzlePieceTouchEnable(int col, int row, int direction) {
  PuzzlePiece* piece = getPuzzlePiece(col, row);
  if (!piece) return;
  piece->setTouchEnable(true);
  if (direction != -1) piece->setDirection(direction);
}

// Rewrites the existing pieces in place. Links, attack state and groups are dropped because they
// belong to the old kinds.
void TPuzzleLayer::changePuzzle() {
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) {
      PuzzlePiece* piece = getPuzzlePiece(c, r);
      DataPuzzlePiece* d = piece->getData();
      d->link = kLinkFree;
      d->attack = kAttackMovable;
      d->clearGroup();
      d->kind = TUTORIAL_PUZZLE_CHANGE[r][c];
      piece->setImg();
    }
  // Runs once after the loop, when all neighbours have their new kinds; checking inside it would
  // compare new pieces with old ones.
  checkAttackReadyAll();
}

void TPuzzleLayer::setChangeKindAll(int kind) {
  PuzzleLayer::setChangeKindAll(kind);
  if (auto* scene = dynamic_cast<TutorialScene*>(parentScene)) {
    scene->actionTutorialEnd();
    scene->setPause(false);
  }
}

// Pieces are disabled after the base has handled the attack, so the script must enable the next
// ones itself.
void TPuzzleLayer::setAttack(int col, int row) {
  GameTutorialLayer::sharedGameTutorialLayer()->setVisibleText(false);
  PuzzleLayer::setAttack(col, row);
  setPuzzlePieceAllDisable();
}

// This and the two handlers below pass on this layer as the sender, and drop the event while no
// tutorial delegate is set.
void TPuzzleLayer::onTurnUp(PuzzleLayer*) {
  if (tutorialDelegate) tutorialDelegate->onTurnUp(this);
}

void TPuzzleLayer::onAttackOn(PuzzleLayer*, int kind, int link, const eng::Rect& cells) {
  if (tutorialDelegate) tutorialDelegate->onAttackOn(this, kind, link, cells);
}

void TPuzzleLayer::onComboUp(PuzzleLayer*) {
  if (tutorialDelegate) tutorialDelegate->onComboUp(this);
}
