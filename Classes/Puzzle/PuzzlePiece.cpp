/*
 * Draws one board cell from its record and turns touches on it into swaps or taps. setImg() picks
 * the pictures and starts the chained sprite animations, so it has to run again after the record's
 * kind or link changes. A drag moves only this piece; the neighbour's preview, the swap and the
 * firing are left to the listener, which is told the cell concerned. Cell, home position and the
 * atHome, busy and touched flags are the state the methods share. The timed moves leave the cell
 * unchanged and report the target at the end; setPoint() is what records a new cell.
 */
#include "Puzzle/PuzzlePiece.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "eng/actions/animate.h"
#include "eng/actions/animation.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/move_actions.h"
#include "eng/actions/repeat.h"
#include "eng/actions/sequence.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "eng/touch.h"

namespace {

// Picture tables by kind (0..7) and link state (0..4); an empty name shows nothing.
std::string aniFrame(int kind, int frame) {
  // Kinds outside red to black have no animation picture and give an empty name, which showFrame()
  // turns into a blank sprite. Kind 3, frame 10 gives "game_puzzle_ani_003_010.png".
  if (kind < kPieceRed || kind > kPieceBlack) return {};
  char name[48];
  std::snprintf(name, sizeof name, "game_puzzle_ani_%03d_%03d.png", kind, frame);
  return name;
}

// Takes link before kind, the reverse of aniFrame(), which the compiler cannot catch if both are
// ints. The last number of the name is 2 for a square and 1 for the other links.
std::string tileFrame(int link, int kind) {
  if (kind < kPieceRed || kind > kPieceBlack || link < kLinkFree || link > kLinkSquare) return {};
  char name[48];
  std::snprintf(name, sizeof name, "game_puzzle_tile_%03d_%03d.png", kind, link == kLinkSquare ? 2 : 1);
  return name;
}

// Here the kind only decides whether there is an overlay; the picture depends on the link alone.
// The range is wider than for tiles: the joker and the unlinked state get one too.
std::string overlayFrame(int link, int kind) {
  if (kind < kPieceRed || kind > kPieceJoker || link < kLinkNone || link > kLinkSquare) return {};
  return link == kLinkSquare ? "game_puzzle_tile_007_002.png" : "game_puzzle_tile_007_001.png";
}

std::string effectFrame(int effect, int frame) {
  char name[48];
  std::snprintf(name, sizeof name, "game_puzzle_effect_%03d_%03d.png", effect, frame);
  return name;
}

void showFrame(eng::Sprite* sprite, const std::string& name) {
  // The cast selects the overload that takes a frame; a bare nullptr could also match a name
  // parameter.
  if (name.empty())
    sprite->setSpriteFrame(static_cast<eng::SpriteFrame*>(nullptr));
  else
    sprite->setSpriteFrame(name);
}

constexpr const char* kDebugFont = "Arial";
constexpr float kDebugFontSize = 12.0f;
// One glint is 4 frames of 0.075 s, 0.3 s in all, followed by the 15 s pause.
constexpr float kGlintFrameSeconds = 0.075f;
constexpr float kGlintPauseSeconds = 15.0f;
constexpr float kGlintMaxDelay = 4.0f;
constexpr float kSettingSeconds = 0.4f;
constexpr float kSettingPieceFrameSeconds = 0.2f;
constexpr float kReadyFrameSeconds = 0.1f;
// A drag shorter than this on both axes is a tap, not a swap.
constexpr float kMinSwapDrag = 10.0f;
// Where a fired piece waits, hidden: above the board's visible rows.
constexpr float kParkedY = 385.0f;

// Plays the named frames once, seconds per frame; the last one stays shown.
eng::Animate* framesOnce(std::vector<std::string> names, float secondsPerFrame) {
  return eng::Animate::create(eng::Animation::create(std::move(names), secondsPerFrame));
}

// True for exactly one direction. Zero, which stands for "no preview yet", and combined masks
// fail, so the callers never ask neighbour() for a cell without a real direction.
bool isDirectionBit(int dir) { return dir == kSwipeUp || dir == kSwipeDown || dir == kSwipeLeft || dir == kSwipeRight; }

}  // namespace

PuzzlePiece* PuzzlePiece::create(Json::Value record) { return createWithRecord<PuzzlePiece>(record); }

// Cell (2, 3) lies at 58 + 75 x 2 = 208 and 10 + 75 x 3 = 235. There is no range check, so cells
// above the board give usable points too.
eng::Vec2 PuzzlePiece::getPiecePoint(int c, int r) {
  return eng::Vec2(kOriginX + kCellSize * static_cast<float>(c), kOriginY + kCellSize * static_cast<float>(r));
}

PuzzlePiece::PuzzlePiece()
    : col(0),
      row(0),
      data(nullptr),
      delegate(nullptr),
      touchEnabled(true),
      touched(false),
      atHome(true),
      busy(false),
      homeX(0),
      homeY(0),
      dragX(0),
      dragY(0),
      previewDirection(0),
      dragDirection(0),
      tileSprite(nullptr),
      pieceSprite(nullptr),
      overlaySprite(nullptr),
      glintSprite(nullptr),
      directionLabel(nullptr),
      linkLabel(nullptr),
      attackLabel(nullptr) {}

// The record exists only once init() has got past the base class, hence the null check.
PuzzlePiece::~PuzzlePiece() {
  if (data) data->release();
}

bool PuzzlePiece::init() {
  if (!GameObject::init()) return false;
  setSubTag(-1);
  touchEnabled = true;
  atHome = true;
  busy = false;
  // A repeated init() gives up the old record before it makes a new one. It also forgets the
  // listener, so setDelegate() has to come after it.
  if (data) data->release();
  data = new DataPuzzlePiece();
  dragX = dragY = 0;
  delegate = nullptr;
  setContentSize(eng::Size(kCellSize, kCellSize));
  createObj();
  addObj();
  return true;
}

void PuzzlePiece::update(float) {}
void PuzzlePiece::onEnter() { GameObject::onEnter(); }
void PuzzlePiece::onExit() { GameObject::onExit(); }

void PuzzlePiece::createObj() {
  tileSprite = eng::Sprite::create();
  pieceSprite = eng::Sprite::create();
  overlaySprite = eng::Sprite::create();
  glintSprite = eng::Sprite::create();
  placeSprites();
  directionLabel = eng::TextLabel::create("", kDebugFont, kDebugFontSize);
  linkLabel = eng::TextLabel::create("", kDebugFont, kDebugFontSize);
  attackLabel = eng::TextLabel::create("", kDebugFont, kDebugFontSize);
  directionLabel->setPosition(eng::Vec2(30, 45));
  linkLabel->setPosition(eng::Vec2(15, 15));
  attackLabel->setPosition(eng::Vec2(45, 15));
}

void PuzzlePiece::addObj() {
  addChild(tileSprite);
  addChild(pieceSprite);
  addChild(overlaySprite);
  addChild(glintSprite);
  addChild(directionLabel);
  addChild(linkLabel);
  addChild(attackLabel);
}

void PuzzlePiece::setDirection(int mask) { data->direction = mask; }

// Ends a preview as well: atHome becomes true, so the next movePosition() is accepted again.
void PuzzlePiece::setPoint(int c, int r) {
  col = c;
  row = r;
  atHome = true;
  setDefPosition(c, r);
  setPosition(eng::Vec2(homeX, homeY));
}

void PuzzlePiece::setDefPosition(int c, int r) {
  const eng::Vec2 p = getPiecePoint(c, r);
  homeX = p.x;
  homeY = p.y;
}

void PuzzlePiece::setImg() {
  // Running loops and pending callbacks would go on replacing the frames chosen below, so all four
  // sprites are stopped first.
  tileSprite->stopAllActions();
  pieceSprite->stopAllActions();
  overlaySprite->stopAllActions();
  glintSprite->stopAllActions();
  const int kind = data->kind;
  const int link = data->link;
  if (kind == kPieceEmpty) {
    clearImage(tileSprite);
    clearImage(pieceSprite);
    clearImage(overlaySprite);
    placeSprites();
    return;
  }
  switch (link) {
    case kLinkFree:
      showFrame(pieceSprite, aniFrame(kind, 1));
      showFrame(tileSprite, tileFrame(kLinkFree, kind));
      showFrame(overlaySprite, overlayFrame(kLinkFree, kind));
      // The glint rests on its fourth frame until the delayed loop begins; this also gives
      // placeSprites() a picture size to work with.
      showFrame(glintSprite, effectFrame(3, 4));
      startGlint();
      break;
    case kLinkRow:
    case kLinkColumn:
      showFrame(pieceSprite, aniFrame(kind, 1));
      showFrame(tileSprite, tileFrame(link, kind));
      showFrame(overlaySprite, overlayFrame(link, kind));
      startSetting(link, kind);
      break;
    case kLinkSquare:
      showFrame(pieceSprite, aniFrame(kind, 9));
      showFrame(tileSprite, tileFrame(kLinkSquare, kind));
      showFrame(overlaySprite, overlayFrame(kLinkSquare, kind));
      break;
    default:
      break;  // not set or deleted: the pictures stay as they are
  }
  if (link == kLinkSquare) {
    // The square's bottom-left piece draws all four cells; the other three stay blank.
    if (col == data->linkStartX && row == data->linkStartY) {
      startSetting(link, kind);
      // The drawing piece grows to 150 x 150, and since rect() is built from the content size its
      // touch box grows with it. Every other branch after the switch sets the size back to one
      // cell, so a piece that leaves a square shrinks again.
      setContentSize(eng::Size(2 * kCellSize, 2 * kCellSize));
    } else {
      clearImage(tileSprite);
      clearImage(pieceSprite);
      clearImage(overlaySprite);
      overlaySprite->stopAllActions();
      setContentSize(eng::Size(kCellSize, kCellSize));
    }
  } else {
    setContentSize(eng::Size(kCellSize, kCellSize));
  }
  placeSprites();
}

void PuzzlePiece::clearImage(eng::Sprite* sprite) { sprite->setSpriteFrame(static_cast<eng::SpriteFrame*>(nullptr)); }

// Works from the size of the frame shown at the moment, so it has to follow a change of pictures.
// A 75 x 75 frame is placed at (37.5, 37.5).
void PuzzlePiece::placeSprites() {
  for (eng::Sprite* s : {tileSprite, pieceSprite, overlaySprite, glintSprite}) {
    const eng::Size size = s->contentSize();
    s->setPosition(eng::Vec2(size.width / 2, size.height / 2));
  }
}

void PuzzlePiece::startGlint() {
  // lrand48() gives 0 to 2^31 - 1, so the quotient spreads the start over 0 to 4 s; a draw of 2^30
  // waits 2 s. Pieces redrawn together therefore do not glint in step.
  const float delay = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0 * kGlintMaxDelay);
  std::vector<std::string> frames;
  for (int i = 1; i <= 4; ++i) frames.push_back(effectFrame(3, i));
  eng::Sprite* glint = glintSprite;
  // The random wait is kept out of the repeated part: it runs once, then its callback starts the
  // endless loop of glint and pause. Both run on the glint sprite, so the stop in setImg() ends
  // either stage.
  glint->runAction(
      eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([glint, frames] {
                              glint->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                  framesOnce(frames, kGlintFrameSeconds), eng::DelayTime::create(kGlintPauseSeconds))));
                            })));
}

void PuzzlePiece::startSetting(int link, int kind) {
  const bool square = link == kLinkSquare;
  std::vector<std::string> overlay;
  for (int i = 1; i <= 5; ++i) overlay.push_back(effectFrame(square ? 2 : 1, i));
  // Red merely passes the kind check, as the overlay name is the same for each valid kind. This
  // sixth frame is the resting picture and stays after the five effect frames.
  overlay.push_back(overlayFrame(link, kPieceRed));
  overlaySprite->runAction(framesOnce(overlay, kSettingSeconds / 6));
  // Both animations take 0.4 s: six overlay frames of 0.4 / 6 s and two piece frames of 0.2 s. The
  // piece frames are 9 and 10 for a square, otherwise 1 and 2; the ready loop then picks up at the
  // second one.
  const int first = square ? 9 : 1;
  pieceSprite->runAction(
      eng::Sequence::create(framesOnce({aniFrame(kind, first), aniFrame(kind, first + 1)}, kSettingPieceFrameSeconds),
                            eng::CallFunc::create([this, kind, square] { startReadyLoop(kind, square); })));
}

void PuzzlePiece::startReadyLoop(int kind, bool square) {
  // A square loops over frames 10, 11, 12, 13, 10, the other links over 2, 3, 4, 5, 2. The base
  // frame ends one pass and begins the next, so it shows for 0.2 s against 0.1 s for the rest.
  const int base = square ? 10 : 2;
  std::vector<std::string> frames;
  for (int i : {0, 1, 2, 3, 0}) frames.push_back(aniFrame(kind, base + i));
  pieceSprite->runAction(eng::RepeatForever::create(framesOnce(frames, kReadyFrameSeconds)));
}

void PuzzlePiece::movePosition(int c, int r) {
  // onChanging goes out on each accepted drag event, so a listener may call this many times for
  // one preview. Only the first call starts a slide; the others are dropped until resetPosition()
  // or setPoint().
  if (!atHome) return;
  atHome = false;
  actionMove(c, r);
}

void PuzzlePiece::actionMove(int c, int r) { runAction(eng::MoveTo::create(kRowSeconds, getPiecePoint(c, r))); }

void PuzzlePiece::resetPosition(const eng::Vec2& p) {
  if (atHome) return;
  // The slide may still be running and would pull the piece away from p again if it were not
  // stopped first.
  stopAllActions();
  setPosition(p);
  atHome = true;
}

void PuzzlePiece::moveToDelete(int rows) {
  // The link rows are shifted when the fall starts, not when it lands: with rows = 2, a square on
  // rows 5 and 6 is recorded on 3 and 4 at once. A start row of 0 or less is left alone.
  if (data->linkStartY > 0) {
    data->linkStartY -= rows;
    data->linkEndY -= rows;
  }
  const int c = col, target = row - rows;
  setZ(kZRaised);
  busy = true;
  runAction(eng::Sequence::create(eng::MoveTo::create(kRowSeconds * static_cast<float>(rows), getPiecePoint(c, target)),
                                  eng::CallFunc::create([this, c, target] {
                                    setZ(kZRest);
                                    // busy is still true while the listener handles the landing
                                    // and is cleared afterwards. moveToReserve() does it the other
                                    // way round, so onReserve already sees an idle piece.
                                    if (delegate) delegate->onAutoMoved(this, c, target);
                                    busy = false;
                                  })));
}

void PuzzlePiece::moveToReserve(int rows) {
  const int c = col, target = row - rows;
  busy = true;
  runAction(eng::Sequence::create(eng::MoveTo::create(kRowSeconds * static_cast<float>(rows), getPiecePoint(c, target)),
                                  eng::CallFunc::create([this, c, target] {
                                    busy = false;
                                    if (delegate) delegate->onReserve(this, c, target);
                                  })));
}

void PuzzlePiece::setDelete() {
  // Only the node moves; the home position and cell stay as they were, and setPoint() puts the
  // piece back on the board. It does not make it visible again.
  setPosition(eng::Vec2(homeX, kParkedY));
  setVisible(false);
}

void PuzzlePiece::actionAttacking() {
  busy = true;
  busy = false;
}

eng::Rect PuzzlePiece::rect() const {
  const eng::Size s = contentSize();
  return eng::Rect(-s.width / 2, -s.height / 2, s.width, s.height);
}

bool PuzzlePiece::containsTouchLocation(eng::Touch* touch) const {
  return rect().containsPoint(convertToNodeSpaceAR(touch->location()));
}

void PuzzlePiece::setZ(int z) {
  // The order belongs to the parent, so a piece without one is left as it is.
  if (eng::Node* p = parent()) p->reorderChild(this, z);
}

// Rows count upwards, so up is row + 1. The result is not checked against the board: left of
// column 0 gives column -1, and the listener has to cope with that. An unknown direction gives the
// piece's own cell.
void PuzzlePiece::neighbour(int dir, int& c, int& r) const {
  c = col;
  r = row;
  switch (dir) {
    case kSwipeUp:
      ++r;
      break;
    case kSwipeDown:
      --r;
      break;
    case kSwipeLeft:
      --c;
      break;
    case kSwipeRight:
      ++c;
      break;
    default:
      break;
  }
}

void PuzzlePiece::touchesBegan(const std::vector<eng::Touch*>& touches) {
  eng::log("touchesBegan");
  touched = false;
  if (touches.empty() || !touchEnabled || !containsTouchLocation(touches.front())) return;
  touched = true;
  // A touch is tracked whatever the attack state, but only pieces that can be dragged or fired
  // come to the front.
  if (data->attack == kAttackMovable || data->attack == kAttackReady) setZ(kZRaised);
}

void PuzzlePiece::touchesMoved(const std::vector<eng::Touch*>& touches) {
  if (!touched || data->link != kLinkFree || touches.empty()) return;
  const eng::Touch* t = touches.front();
  // Sums previous minus current, so the sign is opposite to the finger: 20 points to the right
  // give dragX = -20. That is why a negative dragX means a right swipe and why the position below
  // is home minus drag, here homeX + 20.
  dragX += t->previousLocation().x - t->location().x;
  dragY += t->previousLocation().y - t->location().y;
  const eng::Size s = contentSize();
  // Past one cell the piece freezes where it is; releasing it still commits.
  if (std::fabs(dragX) >= s.width || std::fabs(dragY) >= s.height) return;
  // The longer axis wins and a tie counts as vertical. If both sums are 0 the last direction is
  // kept.
  const bool vertical = std::fabs(dragX) <= std::fabs(dragY);
  if (vertical) {
    if (dragY < 0)
      dragDirection = kSwipeUp;
    else if (dragY > 0)
      dragDirection = kSwipeDown;
  } else {
    if (dragX < 0)
      dragDirection = kSwipeRight;
    else if (dragX > 0)
      dragDirection = kSwipeLeft;
  }
  const int dir = dragDirection;
  // A direction missing from the mask moves nothing, yet dragDirection already holds it.
  // touchesEnded() therefore tests the mask again.
  if ((data->direction & dir) == 0 || dir == 0) return;
  int c = 0, r = 0;
  // When the drag turns to another side, the neighbour that slid in for the old one is sent back
  // before the new one is called.
  if (dir != previewDirection && isDirectionBit(previewDirection)) {
    neighbour(previewDirection, c, r);
    if (delegate) delegate->onResetMove(this, c, r);
  }
  // The piece follows the finger along one axis only; the other coordinate stays at home, so a
  // turn of direction leaves no sideways offset.
  if (dir == kSwipeLeft || dir == kSwipeRight)
    setPosition(eng::Vec2(homeX - dragX, homeY));
  else
    setPosition(eng::Vec2(homeX, homeY - dragY));
  neighbour(dir, c, r);
  if (delegate) delegate->onChanging(this, c, r);
  previewDirection = dir;
}

void PuzzlePiece::touchesEnded(const std::vector<eng::Touch*>&) {
  if (!touched) return;
  touched = false;
  setZ(kZRest);
  if (data->attack == kAttackMovable) {
    // Ten points on either axis are enough: a drag of 12 to the right commits if right is allowed,
    // one of 6 sends the piece home.
    const bool far = std::fabs(dragX) >= kMinSwapDrag || std::fabs(dragY) >= kMinSwapDrag;
    endDrag(far && (data->direction & dragDirection) != 0 && dragDirection != 0);
  } else if (data->attack == kAttackReady) {
    // A ready piece fires on release however far the finger has moved.
    if (delegate) delegate->onAttacking(this);
  }
}

void PuzzlePiece::touchesCancelled(const std::vector<eng::Touch*>&) {
  if (!touched) return;
  touched = false;
  setZ(kZRest);
  // A ready piece does not fire on a cancelled touch; only a drag has something to undo.
  if (data->attack == kAttackMovable) endDrag(false);
}

void PuzzlePiece::endDrag(bool commit) {
  int c = 0, r = 0;
  if (commit) {
    // On a commit the piece is not placed here: it stays where the drag left it until the listener
    // assigns cells.
    neighbour(dragDirection, c, r);
    if (delegate) delegate->onMoved(this, c, r);
  } else {
    setPosition(eng::Vec2(homeX, homeY));
    // The preview may differ from the last drag direction. If right was previewed and the finger
    // then swung up, which is not allowed, the release does not commit and it is the right
    // neighbour that has to go back.
    if (isDirectionBit(previewDirection)) {
      neighbour(previewDirection, c, r);
      if (delegate) delegate->onResetMove(this, c, r);
    }
  }
  // Cleared last, since both directions are needed above; the next drag then starts its sums from
  // zero.
  dragX = dragY = 0;
  dragDirection = 0;
  previewDirection = 0;
}

void PuzzlePiece::setObj() {
  linkLabel->setText(linkStateCode(data->link));
  attackLabel->setText(attackStateCode(data->attack));
  std::string text;
  static const struct {
    int bit;
    const char* letter;
  } kLetters[] = {{kSwipeUp, "U"}, {kSwipeDown, "D"}, {kSwipeLeft, "L"}, {kSwipeRight, "R"}};
  // Each letter is appended to the text so far as "%s,%s" (so up and right read ",U,R").
  for (const auto& l : kLetters)
    if (data->direction & l.bit) text = text + "," + l.letter;
  directionLabel->setText(text);
}
