#include "Tutorial/BattleTutorialScript.h"

namespace {

using S = BattleTutorialScript;
using Op = S::Op;
using Text = S::Text;
using Await = S::Await;

S::Cover board(float x, float y, float w, float h) { return {S::Band::Board, eng::Rect(x, y, w, h)}; }
S::Cover lower(float x, float y, float w, float h) { return {S::Band::Lower, eng::Rect(x, y, w, h)}; }
// The bands' hiding holes.
const S::Cover kBoardClear = board(0, -1, 0, 0);
const S::Cover kLowerClear = lower(-1, -1, 0, 0);
// The closed item tab's tab button, where every "open the item tab" step points.
const S::Cover kTabHole = lower(0, 0, 50, 400);

S::Finger drag(float x0, float y0, float x1, float y1) { return {S::Gesture::Drag, {x0, y0}, {x1, y1}, 0}; }
S::Finger tap(float x, float y, float delay = 0) { return {S::Gesture::Tap, {x, y}, {x, y}, delay}; }

S::Call piecesOff() { return {Op::PiecesOff}; }
S::Call on(int col, int row, int mask = -1) { return {Op::PieceOn, col, row, mask}; }
S::Call itemsOff() { return {Op::ItemsOff}; }
S::Call tabOn() { return {Op::TabOn}; }
S::Call item(int n) { return {Op::ItemOn, n}; }
S::Call nextOn() { return {Op::NextOn}; }
S::Call nextStep() { return {Op::NextTutorial}; }
S::Call advance() { return {Op::Advance}; }
S::Call end() { return {Op::End}; }

// Swipe masks: 1 up (row + 1), 2 down, 4 left (column - 1), 8 right.
constexpr int kUp = 1, kDown = 2, kLeft = 4;

// The rows. Overlay operations: steps 0 to 4 are actionTutorialStart1..5 / actionTutorialEnd1..5,
// step 5 is 5_1, steps 6 to 14 keep their numbers, step 15 is 14_1 and steps 16 to 37 are 15..36.
// The scene's begin and end operations carry their own numbers, given per row.
std::vector<S::Step> makeSteps() {
  return {
      // 0
      {.start = {.caption = 90}, .settle = {.next = true}},
      // 1: scene actionTutorialStart2, then actionTutorialEnd2 (next shown) 3.6 s on.
      {.start = {.caption = 91}, .begin = {{Op::ForcedTurns, 9, 1}}},
      // 2: scene actionTutorialStart3; the turn runs actionTutorialEnd3.
      {.start = {.caption = 92},
       .settle = {.cover = board(209, 84, 75, 150), .text = Text::Off, .finger = drag(242, 41, 242, 126)},
       .begin = {piecesOff(), on(2, 1, kUp)},
       .await = Await::Swipe,
       .onTurn = {piecesOff(), advance()},
       .end = {piecesOff(), advance()}},
      // 3: scene actionTutorialStart4 / actionTutorialEnd4.
      {.start = {.text = Text::On, .caption = 93},
       .settle = {.cover = board(209, 159, 300, 75)},
       .begin = {piecesOff(), on(2, 2), on(3, 2), on(4, 2), on(5, 2)},
       .await = Await::Fire,
       .end = {piecesOff(), advance()}},
      // 4: scene actionTutorialStart5; the turn runs actionTutorialEnd5.
      {.start = {.text = Text::On, .caption = 94},
       .settle = {.cover = board(209, 235, 75, 150), .finger = drag(238, 274, 238, 189)},
       .begin = {piecesOff(), on(2, 4, kDown)},
       .await = Await::Swipe,
       .onTurn = {piecesOff(), advance()},
       .end = {piecesOff(), advance()}},
      // 5: scene actionTutorialStart5_1; the turn frees column 1 for the next step's tap.
      {.start = {.text = Text::On, .caption = 94},
       .settle = {.cover = board(134, 235, 150, 75), .finger = drag(238, 189, 163, 189)},
       .begin = {piecesOff(), on(2, 3, kLeft)},
       .await = Await::Swipe,
       .onTurn = {piecesOff(), {Op::ColumnOn, 1}, nextStep()}},
      // 6: scene actionTutorialEnd5_1.
      {.settle = {.cover = board(134, 9, 75, 375), .text = Text::On, .caption = 95},
       .await = Await::Fire,
       .end = {piecesOff(), advance()}},
      // 7
      {.start = {.text = Text::On, .caption = 96}, .settle = {.next = true}},
      // 8: scene actionTutorialEnd8. The piece of the next step is only unlocked when that step
      // begins: a swipe made while this step's next button shows would leave the board without a
      // move to make.
      {.start = {.caption = 97}, .settle = {.next = true}, .end = {piecesOff(), advance()}},
      // 9: scene actionTutorialStart8; the turn runs actionTutorialEnd8.
      {.start = {.caption = 98},
       .settle = {.cover = board(434, 235, 150, 75), .finger = drag(543, 193, 462, 193)},
       .begin = {piecesOff(), on(6, 3, kLeft)},
       .await = Await::Swipe,
       .onTurn = {piecesOff(), advance()}},
      // 10
      {.start = {.caption = 99}, .settle = {.next = true}},
      // 11: scene actionTutorialStart10 / actionTutorialEnd10.
      {.settle = {.cover = board(359, 159, 150, 150), .caption = 100},
       .begin = {piecesOff(), on(4, 2), on(4, 3), on(5, 2), on(5, 3)},
       .await = Await::Fire,
       .end = {piecesOff(), advance()}},
      // 12 to 14
      {.start = {.text = Text::On, .caption = 101, .delay = 0.5f}, .settle = {.next = true}},
      {.start = {.caption = 102, .delay = 0.5f}, .settle = {.next = true}},
      {.start = {.caption = 103, .delay = 0.5f}, .settle = {.next = true}},
      // 15: scene actionTutorialStart13, which runs actionTutorialEnd13 at once.
      {.start = {.caption = 104, .delay = 0.5f},
       .settle = {.next = true},
       .begin = {{Op::ChangePuzzle}, end()},
       .end = {piecesOff(), nextOn()}},
      // 16
      {.settle = {.caption = 105, .next = true}},
      // 17: scene actionTutorialStart14 / actionTutorialEnd14.
      {.start = {.caption = 106},
       .settle = {.cover = board(134, 84, 300, 75)},
       .begin = {piecesOff(), on(1, 1), on(2, 1), on(3, 1), on(4, 1)},
       .await = Await::Fire,
       .end = {piecesOff(), advance()}},
      // 18, 19
      {.start = {.cover = kBoardClear, .text = Text::Off, .caption = 107, .textAgain = 2.4f, .delay = 2.8f},
       .settle = {.next = true}},
      {.start = {.cover = board(282, 310, 75, 75), .caption = 108}, .settle = {.next = true}},
      // 20: scene actionTutorialStart17 (actionTutorialEnd17 after the turns does nothing).
      {.start = {.text = Text::Off, .caption = 109, .textY = 620, .textAgain = 4.8f, .delay = 5.2f},
       .settle = {.next = true},
       .begin = {{Op::ForcedTurns, 12, 0}}},
      // 21: scene actionTutorialStart18.
      {.start = {.caption = 110}, .settle = {.cover = kLowerClear, .next = true}, .begin = {tabOn()}},
      // 22: scene actionTutorialEnd18.
      {.start = {.caption = 111},
       .settle = {.cover = kTabHole, .finger = tap(13, 130)},
       .await = Await::TabOpened,
       .end = {itemsOff(), advance()}},
      // 23: scene actionTutorialStart20.
      {.start = {.caption = 112, .delay = 0.5f},
       .settle = {.cover = lower(54, 219, 154, 120), .finger = tap(125, 205, 0.5f)},
       .begin = {item(0)},
       .await = Await::RepairTapped,
       .end = {advance()}},
      // 24: scene actionTutorialEnd20.
      {.start = {.caption = 113, .delay = 0.5f},
       .settle = {.cover = kLowerClear},
       .await = Await::RepairDone,
       .end = {itemsOff(), advance()}},
      // 25: scene actionTutorialStart22.
      {.start = {.cover = kBoardClear, .caption = 114}, .settle = {.next = true}, .begin = {tabOn()}},
      // 26: scene actionTutorialEnd22.
      {.start = {.caption = 115},
       .settle = {.cover = kTabHole, .finger = tap(13, 130)},
       .await = Await::TabOpened,
       .end = {itemsOff(), advance()}},
      // 27: scene actionTutorialStart23 / actionTutorialEnd23.
      {.start = {.caption = 116, .delay = 0.5f},
       .settle = {.cover = lower(212, 219, 154, 120), .finger = tap(283, 205, 0.5f)},
       .begin = {item(1)},
       .await = Await::RocketTapped,
       .end = {itemsOff(), advance()}},
      // 28: scene actionTutorialStart24 (nothing) / actionTutorialEnd24.
      {.start = {.caption = 117}, .await = Await::RocketLane, .end = {advance()}},
      // 29
      {.start = {.text = Text::Off, .delay = 1.5f}, .settle = {.text = Text::On, .caption = 118, .next = true}},
      // 30: scene actionTutorialStart26, which runs actionTutorialEnd26 at once.
      {.start = {.caption = 119, .textY = 480},
       .settle = {.next = true},
       .begin = {{Op::Boss}, end()},
       .end = {nextOn()}},
      // 31
      {.start = {.cover = kBoardClear, .caption = 120}, .settle = {.next = true}},
      // 32: scene actionTutorialStart28 / actionTutorialEnd28; opening the tab hands over to
      // actionTutorialEnd28_1.
      {.start = {.text = Text::On, .caption = 121},
       .settle = {.cover = kTabHole, .finger = tap(13, 130)},
       .begin = {tabOn()},
       .await = Await::WindDone,
       .end = {itemsOff(), advance()}},
      // 33
      {.start = {.delay = 1.0f}, .settle = {.text = Text::On, .caption = 122, .next = true}},
      // 34: scene actionTutorialStart30 / actionTutorialEnd30; opening the tab hands over to
      // actionTutorialEnd30_1.
      {.start = {.caption = 123},
       .settle = {.cover = kTabHole, .finger = tap(13, 130)},
       .begin = {tabOn()},
       .await = Await::RouletteResult,
       .end = {piecesOff(), itemsOff(), {Op::ShowText}, advance()}},
      // 35: scene actionTutorialStart31 / actionTutorialEnd31.
      {.start = {.delay = 0.5f},
       .settle = {.cover = board(58, 9, 525, 75), .text = Text::On, .caption = 124, .finger = tap(320, -20)},
       .begin = {piecesOff(), on(0, 0), on(1, 0), on(2, 0), on(3, 0), on(4, 0), on(5, 0), on(6, 0)},
       .await = Await::Fire,
       .end = {piecesOff(), advance()}},
      // 36
      {.start = {.delay = 5.0f}, .settle = {.text = Text::On, .caption = 125, .next = true}},
      // 37: scene actionTutorialStart33; the last next leaves for the map.
      {.start = {.caption = 126}, .settle = {.next = true, .reward = true}, .begin = {piecesOff()}},
  };
}

}  // namespace

const std::vector<BattleTutorialScript::Step>& BattleTutorialScript::steps() {
  static const std::vector<Step> kSteps = makeSteps();
  return kSteps;
}

const BattleTutorialScript::Step* BattleTutorialScript::step(int n) {
  const std::vector<Step>& all = steps();
  return n >= 0 && n < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(n)] : nullptr;
}
