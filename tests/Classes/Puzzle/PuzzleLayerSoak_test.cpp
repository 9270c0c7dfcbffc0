// A board played for 10,000 random swaps and taps keeps its invariants.
#include <gtest/gtest.h>

#include <random>

#include "puzzle_board_fixture.h"

namespace tw {
namespace {

TEST_F(PuzzleBoardTest, TenThousandRandomSwapsAndTapsKeepTheInvariants) {
  UserData::getInstance()->setgamemode(1);
  build(31337);
  std::mt19937 pick(4711);
  auto roll = [&](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
  const float kDt = 1.0f / 20.0f;  // coarse frames: the board's logic does not depend on the frame length
  int fired = 0, swaps = 0;
  for (int i = 0; i < 10000; ++i) {
    const int c = roll(7), r = roll(5);
    const int what = roll(20);
    if (what < 9) {
      // A swap attempt in a random direction, sometimes too short, sometimes cancelled.
      // Mostly towards a neighbour the piece may swap with, sometimes anywhere.
      static const eng::Vec2 dirs[] = {{0, 40}, {0, -40}, {-40, 0}, {40, 0}};  // bits 1, 2, 4, 8
      int choice = roll(4);
      const int mask = piece(c, r)->getData()->direction;
      if (mask != 0 && roll(4) != 0)
        while ((mask & (1 << choice)) == 0) choice = roll(4);
      eng::Vec2 d = dirs[choice];
      if (roll(10) == 0) d = d * 0.2f;
      const eng::Vec2 p = centre(c, r);
      env.touchBegan(p);
      env.touchMoved(p + d * 0.5f);
      env.stepFrames(1, kDt);
      env.touchMoved(p + d);
      const bool hide = roll(30) == 0;  // the HUD covers the board in the middle of a drag
      if (hide) board->showPuzzle(false);
      if (roll(15) == 0)
        env.touchCancelled(p + d);
      else
        env.touchEnded(p + d);
      if (hide) board->showPuzzle(true);
      ++swaps;
    } else if (what < 18) {
      // A tap on a ready piece when there is one, else anywhere.
      int tc = c, tr = r;
      for (int k = 0; k < 35; ++k) {
        const int x = (c + k) % 7, y = (r + k / 7) % 5;
        if (piece(x, y)->getData()->attack == kAttackReady) {
          tc = x;
          tr = y;
          break;
        }
      }
      const std::size_t before = rec.attacks.size();
      tap(tc, tr);
      fired += rec.attacks.size() > before;
    } else if (what == 18) {
      // The HUD hides the board for a while; now and then the roulette gives every piece one kind.
      board->showPuzzle(false);
      env.stepFrames(3, kDt);
      if (roll(3) == 0) board->setChangeKindAll(1 + roll(4));
      board->showPuzzle(true);
    } else {
      // A second finger during the gesture of the first.
      env.touchBegan(centre(c, r), 1);
      tap(roll(7), roll(5));
      env.touchEnded(centre(c, r), 1);
    }
    // Often the next gesture comes in the middle of a chain; otherwise play it out.
    if (roll(4) == 0) {
      env.stepFrames(1 + roll(10), kDt);
    } else {
      int n = 0;
      while (!idle() && n++ < 2000) env.stepFrames(1, kDt);
      ASSERT_TRUE(idle()) << "step " << i;
      const std::string fault = invariantFault();
      ASSERT_EQ(fault, "") << "step " << i;
    }
  }
  EXPECT_GT(fired, 200);
  EXPECT_GT(rec.attacks.size(), 600u);
  EXPECT_GT(swaps, 4000);
  EXPECT_GT(rec.turns, 500);
  EXPECT_EQ(rec.combos, static_cast<int>(rec.attacks.size()));
}

}  // namespace
}  // namespace tw
