// The battle tutorial as data: one row per step, 0 to 37. A row holds what the overlay shows as
// the step starts and, after its delay, as it settles; what the battle scene unlocks as the step
// begins; the event the step waits for; what a turn does in the step; and what the scene does when
// the step's event comes. GameTutorialLayer and TutorialScene each walk their half of a row.
#pragma once

#include <vector>

#include "eng/geometry.h"

class BattleTutorialScript {
 public:
  // Caption box: left as it is, shown or hidden.
  enum class Text { Keep, On, Off };

  // Where the overlay dims: not at all (no change), the board band (x 58 to 585, y 8 to 384) or the
  // lower band (the screen below y 410), around the hole; a hole with x < 0 (either band) or y < 0
  // (board band) hides the panels.
  enum class Band { None, Board, Lower };
  struct Cover {
    Band band = Band::None;
    eng::Rect hole{};
  };

  // The finger: a drag from `from` to `to` twice in 2 s, or a tap rocking at `from` (its lower-left
  // corner) after `delay` seconds.
  enum class Gesture { None, Drag, Tap };
  struct Finger {
    Gesture gesture = Gesture::None;
    eng::Vec2 from{};
    eng::Vec2 to{};
    float delay = 0;
  };

  // The overlay as the step starts (the next button is always hidden then).
  struct Start {
    Cover cover{};
    Text text = Text::Keep;
    int caption = 0;      // string-table entry; 0 keeps the caption
    float textY = 0;      // the caption box and the next button move to this y; 0 stays
    float textAgain = 0;  // seconds after which the caption box shows again; 0 never
    float delay = 0;      // seconds from the start to the settling
  };

  // The overlay as the step settles.
  struct Settle {
    Cover cover{};
    Text text = Text::Keep;
    int caption = 0;
    Finger finger{};
    bool next = false;    // shows the next button
    bool reward = false;  // the one-time tutorial reward first
  };

  // One call of the battle scene on the board, the HUD or the overlay.
  enum class Op {
    PiecesOff,     // no board piece takes touches
    PieceOn,       // piece (a, b) takes touches, swipes limited to mask c (-1 keeps its mask)
    ColumnOn,      // the five pieces of column a take touches, masks kept
    ItemsOff,      // item tab and every item button off
    TabOn,         // the item tab can be opened
    ItemOn,        // only item button a works: 0 repair, 1 rocket, 2 wind, 3 roulette
    NextOn,        // the overlay shows its next button
    NextTutorial,  // the overlay moves to the next step
    Advance,       // NextOn, then NextTutorial
    ShowText,      // the overlay shows its caption box
    ForcedTurns,   // a turns 0.4 s apart, the first at once; then NextOn when b is 1
    ChangePuzzle,  // the board's second layout
    Boss,          // the boss enters the field
    End,           // the step's own end calls, at once
  };
  struct Call {
    Op op = Op::PiecesOff;
    int a = 0;
    int b = 0;
    int c = -1;
  };
  using Calls = std::vector<Call>;

  // What ends a step (read by tests and by whoever follows the script; every caller of the scene's
  // step end runs the End calls of the step that is current then).
  enum class Await {
    Next,            // a tap on the next button
    Swipe,           // a swipe of the enabled piece (a turn)
    Fire,            // a tap on a ready group (1.8 s after it fires)
    TabOpened,       // the item tab opened
    RepairTapped,    // the repair button
    RepairDone,      // a fence picked and repaired
    RocketTapped,    // the rocket button
    RocketLane,      // a lane picked for the rocket
    WindDone,        // the tab opened, then the wind button, and the wind blew
    RouletteResult,  // the tab opened, the roulette button, then its stop button
  };

  struct Step {
    Start start{};
    Settle settle{};
    Calls begin{};  // as the step begins (never for step 0)
    Await await = Await::Next;
    Calls onTurn{};  // when a turn passes in the step
    Calls end{};     // when the step's event comes
  };

  // Steps 0 to 37.
  static const std::vector<Step>& steps();
  // The row of step n, or null outside 0 to 37.
  static const Step* step(int n);
};
