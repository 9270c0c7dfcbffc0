// A simple player for headless battles: each frame the board is idle it taps the first ready
// group (bottom row first), or else makes the first swap that forms a group, or else, at most
// every half second, another of the swaps it may make (in turn, so that the board changes).
// Without firing it only swaps, and the monsters walk on.
#pragma once

#include <array>

#include "Battle/GameScene.h"
#include "Puzzle/DataPuzzlePiece.h"
#include "Puzzle/PuzzleLayer.h"
#include "Puzzle/PuzzlePiece.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class GreedyPlayer {
 public:
  explicit GreedyPlayer(eng::testkit::TestEnvironment& env) : env_(env) {}

  // One look at the board; true when the player touched it.
  bool act(GameScene* game) {
    PuzzleLayer* board = game->getPuzzleLayer();
    if (!board || !game->isPlaying() || game->isGameEnded() || game->isPaused() || !idle(board)) return false;
    for (int r = 0; r < kPuzzleRows && fires; ++r)
      for (int c = 0; c < kPuzzleCols; ++c)
        if (board->getPuzzlePiece(c, r)->getData()->attack == kAttackReady) {
          env_.tap(centre(c, r));
          ++taps;
          return true;
        }
    ++idleFrames;
    int legal = 0, fallback[3] = {-1, -1, -1};
    Grid grid = kinds(board);
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c)
        for (int d = 0; d < 2; ++d) {
          const int c2 = c + (d == 0), r2 = r + (d == 1);
          if (c2 >= kPuzzleCols || r2 >= kPuzzleRows || grid[r][c] < 0 || grid[r2][c2] < 0 ||
              grid[r][c] == grid[r2][c2])
            continue;
          if (legal++ == nextFallback) fallback[0] = c, fallback[1] = r, fallback[2] = d;
          std::swap(grid[r][c], grid[r2][c2]);
          const bool forms = formsGroup(grid);
          std::swap(grid[r][c], grid[r2][c2]);
          if (forms) {
            swipe(c, r, d);
            return true;
          }
        }
    if (legal == 0 || idleFrames < 30) return false;
    if (fallback[0] < 0) {
      nextFallback = 0;
      return false;
    }
    ++nextFallback;
    idleFrames = 0;
    swipe(fallback[0], fallback[1], fallback[2]);
    return true;
  }

  // False: a player who swaps but never fires a ready group (and so loses).
  bool fires = true;
  int taps = 0;
  int swaps = 0;
  int idleFrames = 0;
  int nextFallback = 0;

 private:
  using Grid = std::array<std::array<int, kPuzzleCols>, kPuzzleRows>;

  static eng::Vec2 centre(int c, int r) { return PuzzlePiece::getPiecePoint(c, r) + eng::Vec2(37.5f, 37.5f); }

  static bool idle(PuzzleLayer* board) {
    if (board->isChainRunning() || !board->isShown()) return false;
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const PuzzlePiece* p = board->getPuzzlePiece(c, r);
        if (!p || p->isBusy() || !p->isTouchEnable()) return false;
      }
    return true;
  }

  // Kinds of the free pieces; -1 for pieces in a group.
  static Grid kinds(PuzzleLayer* board) {
    Grid g{};
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const DataPuzzlePiece* d = board->getPuzzlePiece(c, r)->getData();
        g[r][c] = d->link == kLinkFree && d->attack == kAttackMovable ? d->kind : -1;
      }
    return g;
  }

  static bool formsGroup(const Grid& g) {
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const int k = g[r][c];
        if (k < 0) continue;
        if (c + 3 < kPuzzleCols && g[r][c + 1] == k && g[r][c + 2] == k && g[r][c + 3] == k) return true;
        if (r + 3 < kPuzzleRows && g[r + 1][c] == k && g[r + 2][c] == k && g[r + 3][c] == k) return true;
        if (c + 1 < kPuzzleCols && r + 1 < kPuzzleRows && g[r][c + 1] == k && g[r + 1][c] == k && g[r + 1][c + 1] == k)
          return true;
      }
    return false;
  }

  // A drag from (c, r) to its right (d 0) or upper (d 1) neighbour.
  void swipe(int c, int r, int d) {
    const eng::Vec2 p = centre(c, r);
    const eng::Vec2 by = d == 0 ? eng::Vec2(40, 0) : eng::Vec2(0, 40);
    env_.touchBegan(p);
    env_.touchMoved(p + eng::Vec2(by.x / 2, by.y / 2));
    env_.touchMoved(p + by);
    env_.touchEnded(p + by);
    ++swaps;
  }

  eng::testkit::TestEnvironment& env_;
};

}  // namespace tw
