/*
 * Runs a falling-piece puzzle in which swaps form groups, a tap fires one, and the pieces above
 * fall while refills drop in. The table pieces[row][col] says who stands where; each piece only
 * reports moves, taps and landings, and the layer answers by changing the table and re-seating
 * pieces. Every search marks its group in the members' own data, which firing later reads back. A
 * tap sets chainRunning and fires; each refill landing restarts a timer, whose step fires one more
 * group or ends the chain and lets touches in again.
 */
#include "Puzzle/PuzzleLayer.h"

#include <cstdio>
#include <cstdlib>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Puzzle/PuzzlePiece.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/clipping_node.h"
#include "eng/director.h"
#include "eng/draw_node.h"
#include "eng/event_dispatcher.h"
#include "eng/log.h"
#include "eng/ptr.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"
#include "eng/touch.h"

namespace {

constexpr const char* kMoveSound = "Sound/game_se_puzzle_move_001.mp3";
constexpr const char* kSetSound = "Sound/game_se_puzzle_set_001.mp3";
// Kind thresholds of the deal (never black) and of the refill (black grows with the combo).
constexpr int kDealThreshold = 10;
// The threshold is 11 minus the combo, compared with a draw of 0..9: combos 0 and 1 give no black,
// combo 2 gives 1 in 10, and from combo 6 on the floor of 5 holds it at 5 in 10.
constexpr int kRefillBaseThreshold = 11;
constexpr int kRefillMinThreshold = 5;
// The clipping window over the board: the 5 rows plus a sliver of the first reserve row.
constexpr float kClipWidth = 640.0f;
constexpr float kClipHeight = 390.0f;
constexpr int kStagesPerSheet = 20;

// Cells are passed as (col, row) throughout, but the tables are indexed [row][col].
bool onBoard(int col, int row) { return col >= 0 && col < kPuzzleCols && row >= 0 && row < kPuzzleRows; }

// Corners of a block of cells, both ends included, so its height in rows is y1 - y0 + 1.
struct Area {
  int x0, y0, x1, y1;
};
Area unpack(const eng::Rect& r) {
  return {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
          static_cast<int>(r.size.height)};
}
// A row group on row 2 from column 1 to column 4 packs as (1, 2, 4, 2). The last two numbers are
// end cells, so the geometry helpers of a rectangle give no sense here.
eng::Rect packGroup(const DataPuzzlePiece* d) {
  return eng::Rect(static_cast<float>(d->linkStartX), static_cast<float>(d->linkStartY),
                   static_cast<float>(d->linkEndX), static_cast<float>(d->linkEndY));
}

}  // namespace

PuzzleLayer* PuzzleLayer::create() { return eng::createObject<PuzzleLayer>(); }

PuzzleLayer::PuzzleLayer() : PuzzleLayer(PuzzleLayerSettings{}) {}

PuzzleLayer::PuzzleLayer(const PuzzleLayerSettings& settings)
    : settings(settings),
      delegate(nullptr),
      shown(true),
      chainRunning(false),
      attackRect(),
      clipNode(nullptr),
      bgSprite(nullptr),
      pieces{},
      reserve{},
      readyMap{},
      soundId(0),
      touchListener(nullptr),
      followedTouchId(-1) {}

PuzzleLayer::~PuzzleLayer() {
  // The listener's call-backs hold a bare pointer to this layer, so they must go before it does.
  // The director itself may already be gone at shutdown, hence the test.
  if (eng::Director* director = eng::Director::current()) director->eventDispatcher().removeForNode(this);
}

bool PuzzleLayer::init() {
  if (!GameLayer::init()) return false;
  // Clearing the listener here means setDelegate has to be called after init, not before.
  delegate = nullptr;
  chainRunning = false;
  shown = true;
  soundId = 0;
  setColor(eng::Color3B(0, 0, 0));
  setOpacity(0);

  const int stage = DataGameSetup::sharedDataGameSetup()->getSTAGE_NUMBER();
  // Stages 1..20 use sheet 1, 21..40 sheet 2, and so on; the minus one keeps stage 20 on the first
  // sheet.
  const int sheet = (stage - 1) / kStagesPerSheet + 1;
  if (!settings.backgroundFrame) {
    char base[64];
    std::snprintf(base, sizeof base, "Game/play_stage_0%d", sheet);
    char plist[80], texture[80];
    std::snprintf(plist, sizeof plist, "%s.plist", base);
    std::snprintf(texture, sizeof texture, "%s.png", base);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(plist, texture);
  }

  // Stopping here matters: after a failed deal some cells are still null, and the steps below use
  // every cell without a test.
  if (!createObjs(sheet)) return false;
  setObjs();
  addObjs();
  // The random deal can already contain groups, so they are marked before the first touch.
  checkAttackReadyAll();

  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
  touchListener = eng::TouchAllAtOnceListener::create();
  // Dropping earlier listeners first keeps a repeated init from delivering each touch twice.
  events.removeForNode(this);
  events.setEnabled(true);
  touchListener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) { touchesBegan(t); };
  touchListener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t) { touchesMoved(t); };
  touchListener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t) { touchesEnded(t); };
  touchListener->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t) { touchesCancelled(t); };
  events.addWithSceneGraphPriority(touchListener, this);
  return true;
}

void PuzzleLayer::update(float) {}

// ---- Building --------------------------------------------------------------------------------

int PuzzleLayer::dealKind(int, int) { return drawKind(kDealThreshold); }

int PuzzleLayer::refillKind(int, int) {
  int threshold = kRefillBaseThreshold - DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO();
  if (threshold < kRefillMinThreshold) threshold = kRefillMinThreshold;
  return drawKind(threshold);
}

// The draw is 0..9, so a threshold of 10 or more rules black out, while 7 makes it for 7, 8 and 9,
// that is 3 in 10. The other four kinds share the rest evenly.
int PuzzleLayer::drawKind(int threshold) {
  // r1 decides black; only otherwise is r2 drawn for the kind.
  if (lrand48() % 10 >= threshold) return kPieceBlack;
  return static_cast<int>(lrand48() % 4) + 1;
}

// The piece starts free, movable and without a group, which is what the searches require before
// they will count it. It is in no table and has no delegate yet; the caller sees to both.
PuzzlePiece* PuzzleLayer::makePiece(int kind) {
  PuzzlePiece* piece = PuzzlePiece::create(Json::Value(0));
  if (!piece) return nullptr;
  piece->setScale(0.95f);
  DataPuzzlePiece* d = piece->getData();
  d->link = kLinkFree;
  d->attack = kAttackMovable;
  d->clearGroup();
  d->kind = kind;
  return piece;
}

bool PuzzleLayer::createObjs(int sheet) {
  char frame[64];
  std::snprintf(frame, sizeof frame, "game_stage_bg_%03d_003.png", sheet);
  bgSprite = eng::Sprite::createWithSpriteFrameName(settings.backgroundFrame ? settings.backgroundFrame : frame);
  for (int c = 0; c < kPuzzleCols; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) {
      // Two draws per piece, column by column; the deal's threshold never gives black.
      pieces[r][c] = makePiece(dealKind(c, r));
      if (!pieces[r][c]) return false;
    }
  for (auto& line : reserve)
    for (auto*& slot : line) slot = nullptr;
  return true;
}

void PuzzleLayer::setObjs() {
  bgSprite->setAnchorPoint(eng::Vec2(0, 0));
  bgSprite->setPosition(eng::Vec2(0, 0));
  for (int c = 0; c < kPuzzleCols; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) {
      // The cast is made inside the class because the delegate interface is inherited privately.
      pieces[r][c]->setDelegate(static_cast<PuzzlePieceDelegate*>(this));
      setPuzzlePiece(c, r);
    }
}

void PuzzleLayer::addObjs() {
  addChild(bgSprite, 0);
  // The stencil is the window's quadrilateral (white, with a one-point red border): the refill
  // pieces waiting above the board show only as the sliver below y 390.
  eng::DrawNode* stencil = eng::DrawNode::create();
  stencil->drawPolygon({{0, 0}, {kClipWidth, 0}, {kClipWidth, kClipHeight}, {0, kClipHeight}}, eng::Color4F{1, 1, 1, 1},
                       1, eng::Color4F{1, 0, 0, 1});
  // Board pieces and waiting refills are both children of this node, so a refill needs no new
  // parent when it enters the board.
  clipNode = eng::ClippingNode::create(stencil);
  clipNode->setContentSize(eng::Size(kClipWidth, kClipHeight));
  clipNode->setAnchorPoint(eng::Vec2(0, 0));
  clipNode->setPosition(eng::Vec2(0, 0));
  addChild(clipNode, 0);
  for (int c = 0; c < kPuzzleCols; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) clipNode->addChild(pieces[r][c]);
}

template <class Fn>
void PuzzleLayer::dispatchToPieces(const std::vector<eng::Touch*>& touches, Fn fn) {
  // A piece's report can fire its group and change the tables while this walk runs: every step
  // reads its cell afresh, and the piece is held until its own call has returned.
  eng::Ptr<PuzzleLayer> self(this);
  // The layer holds itself as well, so a report that drops its last other owner cannot take the
  // tables away in the middle of the walk.
  for (int c = 0; c < kPuzzleCols; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) {
      eng::Ptr<PuzzlePiece> piece(pieces[r][c]);
      fn(piece.get(), touches);
    }
}

// ---- Display ---------------------------------------------------------------------------------

void PuzzleLayer::showPuzzle(bool show) {
  if (settings.pauseWhenHidden && show) {
    resume();
  } else if (settings.pauseWhenHidden) {
    pause();
    // A paused board hears no more of the finger it followed: that gesture ends here, committing
    // nothing, so the next touch is taken.
    if (followedTouchId >= 0) {
      // The id is cleared before the pieces are told, so the board is already free for a new
      // finger whatever their reports lead to. The list is empty because no real touch event
      // stands behind this cancel.
      followedTouchId = -1;
      dispatchToPieces({}, [](PuzzlePiece* p, const std::vector<eng::Touch*>& l) { p->touchesCancelled(l); });
    }
  }
  // Remembered because refills made while the board is hidden take their visibility from it.
  shown = show;
  for (auto& line : pieces)
    for (PuzzlePiece* piece : line) piece->setVisible(show);
}

// Only link and kind need resetting. With all pieces free and alike, the search finds a run of
// seven in every row and marks five row groups, which overwrites the old attack state and group
// bounds of every piece.
void PuzzleLayer::setChangeKindAll(int kind) {
  for (auto& line : pieces)
    for (PuzzlePiece* piece : line) {
      piece->getData()->link = kLinkFree;
      piece->getData()->kind = kind;
    }
  checkAttackReadyAll();
}

// The table decides: the piece found in the cell is given that cell as its home. Callers therefore
// change the table first and call this afterwards.
void PuzzleLayer::setPuzzlePiece(int col, int row) {
  if (!onBoard(col, row)) return;
  PuzzlePiece* piece = pieces[row][col];
  piece->stopAllActions();
  piece->setPoint(col, row);
  piece->setImg();
}

// The mask depends on the neighbours' kind and link, so a change in one cell can make the masks
// around it stale; that is why swaps, landings and searches end by recomputing the whole board.
// The corner (0, 0) can offer only right and up.
void PuzzleLayer::setPuzzlePieceDirection(int col, int row) {
  if (!onBoard(col, row)) return;
  DataPuzzlePiece* d = pieces[row][col]->getData();
  int mask = 0;
  auto add = [&](int c, int r, int bit) {
    const DataPuzzlePiece* other = pieces[r][c]->getData();
    if (other->kind != d->kind && other->link == kLinkFree) mask |= bit;
  };
  if (col > 0) add(col - 1, row, kSwipeLeft);
  if (col < kPuzzleCols - 1) add(col + 1, row, kSwipeRight);
  if (row > 0) add(col, row - 1, kSwipeDown);
  if (row < kPuzzleRows - 1) add(col, row + 1, kSwipeUp);
  d->direction = mask;
}

void PuzzleLayer::setPuzzlePieceDirectionAll() {
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) setPuzzlePieceDirection(c, r);
}

void PuzzleLayer::setPuzzlePieceTouch() {
  for (auto& line : pieces)
    for (PuzzlePiece* piece : line) piece->setTouchEnable(!chainRunning);
}

PuzzlePiece* PuzzleLayer::getPuzzlePiece(int col, int row) const {
  return onBoard(col, row) ? pieces[row][col] : nullptr;
}

PuzzlePiece* PuzzleLayer::getReservePiece(int col, int reserveRow) const {
  return onBoard(col, reserveRow) ? reserve[reserveRow][col] : nullptr;
}

// The board has one voice: a new effect cuts off the previous one. An id of 0 means nothing is
// playing, which is also what remains when the player has effects switched off.
void PuzzleLayer::playEffect(const char* file) {
  eng::Audio& audio = eng::Audio::instance();
  if (soundId != 0) audio.stopEffect(soundId);
  soundId = UserData::getInstance()->getisSoundEffect() ? audio.playEffect(file, false, 1, 0, 1) : 0;
}

bool PuzzleLayer::battleEnded() const {
  // The cast is unchecked, so a parent scene, when set, must be a GameScene; with none the battle
  // counts as still running.
  auto* scene = static_cast<GameScene*>(parentScene);
  return scene && scene->isGameEnded();
}

// ---- Touches ---------------------------------------------------------------------------------

eng::Touch* PuzzleLayer::followedTouch(const std::vector<eng::Touch*>& touches) const {
  for (eng::Touch* t : touches)
    if (t->id() == followedTouchId) return t;
  return nullptr;
}

bool PuzzleLayer::touchesAllowed() const {
  // With the setting off, the test ends before the shared battle scene is asked for.
  return !settings.touchesWhilePlaying || GameScene::sharedScene()->isPlaying();
}

void PuzzleLayer::touchesBegan(const std::vector<eng::Touch*>& touches) {
  if (settings.logTouchesBegan) eng::log("PuzzleLayer::touchesBegan");
  if (!touchesAllowed() || touches.empty()) return;
  // One finger at a time: others are ignored until the followed one ends.
  if (followedTouchId >= 0) return;
  // Only the first finger of the event is followed. A touch that began while touches were not
  // allowed never gets here, so its later moves are ignored even if play has resumed by then.
  followedTouchId = touches.front()->id();
  const std::vector<eng::Touch*> one{touches.front()};
  dispatchToPieces(one, [](PuzzlePiece* p, const std::vector<eng::Touch*>& t) { p->touchesBegan(t); });
}

void PuzzleLayer::touchesMoved(const std::vector<eng::Touch*>& touches) {
  eng::Touch* t = followedTouch(touches);
  if (!t || !touchesAllowed()) return;
  const std::vector<eng::Touch*> one{t};
  dispatchToPieces(one, [](PuzzlePiece* p, const std::vector<eng::Touch*>& l) { p->touchesMoved(l); });
}

void PuzzleLayer::touchesEnded(const std::vector<eng::Touch*>& touches) {
  eng::Touch* t = followedTouch(touches);
  if (!t) return;
  // Released before the permission test: otherwise a finger lifted while the battle is not playing
  // would stay followed, and every later touch would be refused.
  followedTouchId = -1;
  if (!touchesAllowed()) return;
  const std::vector<eng::Touch*> one{t};
  dispatchToPieces(one, [](PuzzlePiece* p, const std::vector<eng::Touch*>& l) { p->touchesEnded(l); });
}

void PuzzleLayer::touchesCancelled(const std::vector<eng::Touch*>& touches) {
  eng::Touch* t = followedTouch(touches);
  if (!t) return;
  // Unlike the other three handlers, this one passes the touch on even when the battle is not
  // playing, so a drag in progress can still be undone.
  followedTouchId = -1;
  const std::vector<eng::Touch*> one{t};
  dispatchToPieces(one, [](PuzzlePiece* p, const std::vector<eng::Touch*>& l) { p->touchesCancelled(l); });
}

// ---- Swapping --------------------------------------------------------------------------------

void PuzzleLayer::onChanging(PuzzlePiece* piece, int col, int row) {
  if (!onBoard(col, row)) return;
  // Preview only: the neighbour slides to the dragged piece's home while the table stays as it
  // was. onMoved makes the swap real, onResetMove takes it back.
  pieces[row][col]->movePosition(piece->getCol(), piece->getRow());
}

void PuzzleLayer::onResetMove(PuzzlePiece*, int col, int row) {
  if (!onBoard(col, row)) return;
  pieces[row][col]->resetPosition(PuzzlePiece::getPiecePoint(col, row));
}

void PuzzleLayer::onMoved(PuzzlePiece* piece, int col, int row) {
  // The piece's own cell must match the table, or it has left the board since the drag began and a
  // swap would overwrite another piece.
  const int oc = piece->getCol(), orow = piece->getRow();
  if (!onBoard(col, row) || chainRunning || !onBoard(oc, orow) || pieces[orow][oc] != piece) {
    // No swap during a chain or off the board: the release commits nothing, both go home.
    if (!piece->isBusy()) piece->setPoint(oc, orow);
    onResetMove(piece, col, row);
    return;
  }
  pieces[orow][oc] = pieces[row][col];
  pieces[row][col] = piece;
  playEffect(kMoveSound);
  actionPuzzlePieceMove(piece, col, row);
  // Reported last, when the table, the new groups and the directions are all settled.
  if (UserData::getInstance()->getgamemode() == 1 && delegate) delegate->onTurnUp(this);
}

void PuzzleLayer::actionPuzzlePieceMove(PuzzlePiece* piece, int col, int row) {
  // Read before re-seating: until then the moved piece still names its old cell, where its partner
  // now stands.
  const int oc = piece->getCol(), orow = piece->getRow();
  setPuzzlePiece(oc, orow);
  setPuzzlePiece(col, row);
  // Both cells are searched, so one swap can complete two groups.
  checkAttackReady(oc, orow);
  checkAttackReady(col, row);
  setPuzzlePieceDirectionAll();
}

// ---- Matching --------------------------------------------------------------------------------

void PuzzleLayer::checkAttackReadyAll() {
  // A cell already claimed by a group is passed over, so where groups compete the lower row wins,
  // then the left column.
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) checkAttackReady(c, r);
  setPuzzlePieceDirectionAll();
}

// The order sets the priority: a run of five or more, then a square, then a run of four. The first
// hit ends the search, which it must, since readyMap is not refreshed after marking. A piece lying
// in both a square and a run of four thus joins the square.
void PuzzleLayer::checkAttackReady(int col, int row) {
  if (!onBoard(col, row) || pieces[row][col]->getData()->link != kLinkFree) return;
  setAttackReadyMap(col, row);
  if (checkLineMore(col, row) || checkSquare(col, row) || checkLine(col, row)) playEffect(kSetSound);
}

void PuzzleLayer::setAttackReadyMap(int col, int row) {
  const int kind = pieces[row][col]->getData()->kind;
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) {
      const DataPuzzlePiece* d = pieces[r][c]->getData();
      // Pieces already in a group are left out, so a ready group neither grows nor merges with a
      // new neighbour.
      readyMap[r][c] = d->kind == kind && d->link == kLinkFree;
    }
}

// Gives the first run of at least n. For cells 1101111 and n = 4 the gap at 2 resets the count and
// the result is 3..6; for 1111011 the walk stops at 4 with 0..3. The run need not contain the cell
// that was asked about: from column 0 of 1011111 it is 2..6. n must be at least 2, since end is
// set only by the second cell.
bool PuzzleLayer::findRowRun(int row, int n, int& start, int& end) const {
  int count = 0;
  start = end = -1;
  for (int x = 0; x < kPuzzleCols; ++x) {
    if (readyMap[row][x]) {
      ++count;
      if (start < 0)
        start = x;
      else
        end = x;
    } else if (count >= n) {
      break;
    } else {
      count = 0;
      start = end = -1;
    }
  }
  return count >= n && start >= 0;
}

// endEarly keeps a finished run when a gap follows: with n = 4, cells 11110 give 0..3, while
// without it the gap at the top would wipe the run out. For n = 5 the run fills the whole column,
// so no gap can follow and the flag makes no difference.
bool PuzzleLayer::findColumnRun(int col, int n, bool endEarly, int& start, int& end) const {
  int count = 0;
  start = end = -1;
  for (int y = 0; y < kPuzzleRows; ++y) {
    if (readyMap[y][col]) {
      ++count;
      if (start < 0)
        start = y;
      else
        end = y;
    } else if (endEarly && count >= n) {
      break;
    } else {
      count = 0;
      start = end = -1;
    }
  }
  return count >= n && start >= 0;
}

// Each member stores the bounds of the whole group, so any one of them is enough to find the rest
// when it is tapped or fired.
void PuzzleLayer::markGroup(int x0, int x1, int y0, int y1, int link) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      PuzzlePiece* piece = pieces[y][x];
      DataPuzzlePiece* d = piece->getData();
      d->link = link;
      d->attack = kAttackReady;
      d->linkStartX = x0;
      d->linkEndX = x1;
      d->linkStartY = y0;
      d->linkEndY = y1;
      // Marks groups formed while a chain runs; setAutoAttack looks for this flag anywhere on the
      // board.
      if (chainRunning) d->chain = 1;
      piece->setImg();
    }
}

bool PuzzleLayer::checkLineMore(int col, int row) {
  int start = -1, end = -1;
  if (findRowRun(row, 5, start, end)) {
    markGroup(start, end, row, row, kLinkRow);
    return true;
  }
  if (findColumnRun(col, 5, false, start, end)) {
    markGroup(col, col, start, end, kLinkColumn);
    return true;
  }
  return false;
}

bool PuzzleLayer::checkSquare(int col, int row) {
  // The four blocks holding (col, row), in the order that decides ties.
  const struct { int dx, dy; } blocks[] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
  for (const auto& b : blocks) {
    const int x0 = col + b.dx, y0 = row + b.dy;
    // Blocks reaching over an edge are skipped, so a corner cell has just one candidate.
    if (x0 < 0 || y0 < 0 || x0 + 1 >= kPuzzleCols || y0 + 1 >= kPuzzleRows) continue;
    if (readyMap[y0][x0] && readyMap[y0 + 1][x0] && readyMap[y0][x0 + 1] && readyMap[y0 + 1][x0 + 1]) {
      markGroup(x0, x0 + 1, y0, y0 + 1, kLinkSquare);
      return true;
    }
  }
  return false;
}

// Reached only after checkLineMore has failed on the same map, so a run found here is exactly four
// long.
bool PuzzleLayer::checkLine(int col, int row) {
  int start = -1, end = -1;
  if (findRowRun(row, 4, start, end)) {
    markGroup(start, end, row, row, kLinkRow);
    return true;
  }
  if (findColumnRun(col, 4, true, start, end)) {
    markGroup(col, col, start, end, kLinkColumn);
    return true;
  }
  return false;
}

// ---- Firing and chains -----------------------------------------------------------------------

void PuzzleLayer::onAttacking(PuzzlePiece* piece) {
  // A tap during a chain, or on a piece that has no group (any more), fires nothing.
  if (chainRunning || !piece->getData()->hasGroup()) return;
  const int c = piece->getCol(), r = piece->getRow();
  if (!onBoard(c, r) || pieces[r][c] != piece) return;
  // The reset comes before firing because the refills made by setAttack already read the combo.
  DataGameSetup::sharedDataGameSetup()->setCURRENT_COMBO(0);
  setAttacking(c, r, true);
  setAttack(c, r);
}

// Fires without touching the combo or asking whether a chain runs. Once a group is fired its
// pieces are out of the table, so a late second report from one of them fails the cell test.
void PuzzleLayer::onAttack(PuzzlePiece* piece) {
  const int c = piece->getCol(), r = piece->getRow();
  if (!onBoard(c, r) || pieces[r][c] != piece || !piece->getData()->hasGroup()) return;
  setAttack(c, r);
}

void PuzzleLayer::setAttacking(int col, int row, bool first) {
  const DataPuzzlePiece* d = pieces[row][col]->getData();
  const Area g = unpack(packGroup(d));
  if (first) {
    chainRunning = true;
    // Kept for the whole chain: later steps search the tapped group's columns first, not those of
    // the group fired last.
    attackRect = packGroup(d);
  }
  for (int x = g.x0; x <= g.x1; ++x)
    for (int y = g.y0; y <= g.y1; ++y) {
      PuzzlePiece* member = pieces[y][x];
      member->getData()->attack = kAttackAttacking;
      member->setImg();
      member->actionAttacking();
    }
  // Sent before setAttack makes the refills, so a combo raised by the listener already counts for
  // their kinds.
  if (delegate) delegate->onComboUp(this);
}

// The order is fixed. The bounds are copied first because the cells soon hold other pieces; the
// report goes out before deletion overwrites the link it passes on; torn groups are cut while
// their bounds still match the table; refills must exist before they move in. For a square on
// columns 2..3, rows 1..2, rows 3 and 4 drop to 1 and 2, and two refills per column take rows 3
// and 4.
void PuzzleLayer::setAttack(int col, int row) {
  const eng::Rect area = packGroup(pieces[row][col]->getData());
  createMissile(col, row);
  deletePuzzlePiece(col, row);
  checkPuzzleLink(area);
  createPuzzleReserve(area);
  movePuzzleToEmpty(area);
  movePuzzleReserve(area);
  playEffect(kMoveSound);
  setPuzzlePieceTouch();
}

void PuzzleLayer::createMissile(int col, int row) {
  const DataPuzzlePiece* d = pieces[row][col]->getData();
  if (delegate) delegate->onAttackOn(this, d->kind, d->link, packGroup(d));
}

void PuzzleLayer::deletePuzzlePiece(int col, int row) {
  const Area g = unpack(packGroup(pieces[row][col]->getData()));
  for (int x = g.x0; x <= g.x1; ++x)
    for (int y = g.y0; y <= g.y1; ++y) {
      PuzzlePiece* member = pieces[y][x];
      // The piece stays in the table for now, with its group bounds intact; this link value keeps
      // it out of matches and out of checkPuzzleLink.
      member->getData()->link = kLinkDeleted;
      member->setImg();
      member->setDelete();
    }
}

void PuzzleLayer::setAutoAttack() {
  // Once the battle is over the chain fires nothing more.
  if (battleEnded()) return;
  // First choice are groups whose bottom row lies at or above the tapped group's, in its columns,
  // whether or not they formed during the chain. For a tap on columns 2..3, rows 1..2, this scans
  // rows 1 to 4 of those columns.
  const Area a = unpack(attackRect);
  for (int r = a.y0; r < kPuzzleRows; ++r)
    for (int c = a.x0; c <= a.x1; ++c) {
      if (!onBoard(c, r)) continue;
      const DataPuzzlePiece* d = pieces[r][c]->getData();
      if (d->linkStartX >= 0 && d->linkStartY == r) {
        setAttacking(c, r, false);
        setAttack(c, r);
        return;
      }
    }
  // Second choice is the lowest, then leftmost, piece flagged during the chain. One group is fired
  // per call; the next call comes from the timer that its refills start on landing.
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c)
      if (pieces[r][c]->getData()->chain > 0) {
        setAttacking(c, r, false);
        setAttack(c, r);
        return;
      }
  // Cleared before the last search, so groups found now get no chain flag and wait for a tap, and
  // before the touch switch, which reads it.
  chainRunning = false;
  if (auto* scene = static_cast<GameScene*>(parentScene)) scene->setStopTurn(false);
  checkAttackReadyAll();
  setPuzzlePieceTouch();
}

bool PuzzleLayer::checkEmpty() const {
  for (const auto& line : pieces)
    for (const PuzzlePiece* piece : line)
      if (piece->getData()->link == kLinkDeleted) return true;
  return false;
}

// ---- Gravity, refill and reserve -------------------------------------------------------------

void PuzzleLayer::checkPuzzleLink(eng::Rect area) {
  const Area a = unpack(area);
  for (int r = a.y0; r < kPuzzleRows; ++r)
    for (int c = a.x0; c <= a.x1; ++c) {
      const DataPuzzlePiece* d = pieces[r][c]->getData();
      if (d->link == kLinkDeleted || d->linkStartX == -1) continue;
      // A group above the hole falls whole only when all its columns fall.
      if (!(d->linkStartX >= a.x0 && d->linkEndX <= a.x1)) setCutPuzzleLink(c, r);
    }
}

// Frees every member, including those in columns that do not fall, so each can be matched afresh.
void PuzzleLayer::setCutPuzzleLink(int col, int row) {
  const Area g = unpack(packGroup(pieces[row][col]->getData()));
  for (int x = g.x0; x <= g.x1; ++x)
    for (int y = g.y0; y <= g.y1; ++y) {
      if (!onBoard(x, y)) continue;
      PuzzlePiece* member = pieces[y][x];
      DataPuzzlePiece* d = member->getData();
      d->link = kLinkFree;
      d->attack = kAttackMovable;
      d->chain = 0;
      d->clearGroup();
      member->stopAllActions();
      member->setImg();
    }
}

void PuzzleLayer::createPuzzleReserve(eng::Rect area) {
  const Area a = unpack(area);
  // Each column loses as many cells as the group is high: 1 for a row, 2 for a square, 4 or 5 for
  // a column.
  const int n = a.y1 - a.y0 + 1;
  for (int x = a.x0; x <= a.x1; ++x)
    for (int j = 0; j < n; ++j) createReservePuzzlePiece(x, j);
}

void PuzzleLayer::createReservePuzzlePiece(int col, int reserveRow) {
  PuzzlePiece* piece = makePiece(refillKind(col, reserveRow));
  if (!piece) return;
  piece->setImg();
  // Waiting row 0 sits directly above the board at row 5, the next at row 6, so refills enter in
  // the order they are stacked.
  piece->setPoint(col, kPuzzleRows + reserveRow);
  piece->setDelegate(static_cast<PuzzlePieceDelegate*>(this));
  piece->setVisible(shown);
  reserve[reserveRow][col] = piece;
  clipNode->addChild(piece);
}

// Goes upward, swapping each piece with the fired one n rows below. For a row group on row 1, row
// 2 swaps with 1, then 3 with 2, then 4 with 3. The survivors keep their order and the fired
// pieces end in the top n rows, where movePuzzleReserve expects them.
void PuzzleLayer::movePuzzleToEmpty(eng::Rect area) {
  const Area a = unpack(area);
  const int n = a.y1 - a.y0 + 1;
  for (int x = a.x0; x <= a.x1; ++x)
    for (int j = a.y1 + 1; j < kPuzzleRows; ++j) {
      PuzzlePiece* falling = pieces[j][x];
      pieces[j][x] = pieces[j - n][x];
      pieces[j - n][x] = falling;
      falling->moveToDelete(n);
    }
}

void PuzzleLayer::movePuzzleReserve(eng::Rect area) {
  const Area a = unpack(area);
  const int n = a.y1 - a.y0 + 1;
  for (int x = a.x0; x <= a.x1; ++x)
    for (int j = 0; j < n; ++j) {
      PuzzlePiece* incoming = reserve[j][x];
      // With n = 2 the fired pieces are in rows 3 and 4, and waiting rows 0 and 1 take those
      // places.
      PuzzlePiece* fired = pieces[kPuzzleRows - n + j][x];
      pieces[kPuzzleRows - n + j][x] = incoming;
      reserve[j][x] = nullptr;
      incoming->moveToReserve(n);
      // Removed last, after the table has let go of it. If its own report started all this,
      // dispatchToPieces still holds it until the call returns.
      fired->removeFromParent();
    }
}

void PuzzleLayer::checkPuzzleMoving(eng::Rect) {}

// A board piece has finished falling. Its cell is searched at once, but unlike a refill it does
// not start the chain timer.
void PuzzleLayer::onAutoMoved(PuzzlePiece*, int col, int row) {
  if (!onBoard(col, row)) return;
  setPuzzlePiece(col, row);
  checkAttackReady(col, row);
  setPuzzlePieceDirectionAll();
}

void PuzzleLayer::onReserve(PuzzlePiece*, int col, int row) {
  if (!onBoard(col, row)) return;
  setPuzzlePiece(col, row);
  checkAttackReady(col, row);
  setPuzzlePieceDirectionAll();
  // After the battle has ended a landing starts no further chain step.
  if (battleEnded()) return;
  // Every landing cancels the pending timer and starts a new one, so several refills landing one
  // after another lead to a single chain step, counted from the last of them.
  stopActionByTag(kChainTimerTag);
  eng::Action* timer =
      eng::Sequence::create(eng::DelayTime::create(kChainDelay), eng::CallFunc::create([this] { setAutoAttack(); }));
  timer->setTag(kChainTimerTag);
  runAction(timer);
}
