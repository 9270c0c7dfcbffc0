// Costs of the board: one full match search over a board, and one swap-fire-refill-chain cycle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Puzzle/PuzzleLayer.h"
#include "Puzzle/PuzzlePiece.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace {

// A running battle scene with one board dealt from a fixed seed.
struct Bench {
  Bench() {
    eng::setLogSink([](const std::string&) {});
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(1);
    root = eng::Scene::create();
    game = GameScene::sharedScene();
    root->addChild(game);
    env.runScene(root);
    srand48(1);
    board = PuzzleLayer::create();
    board->setParentScene(game);
    game->addChild(board, 10);
    game->startGame();
    env.stepFrames(1);
  }
  // Rows top (row 4) to bottom (row 0); '.' is a checkerboard of kinds 4 and 6 that never matches.
  void layout(const std::vector<std::string>& rowsTopDown, bool search) {
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const char ch = rowsTopDown[kPuzzleRows - 1 - r][c];
        DataPuzzlePiece* d = board->getPuzzlePiece(c, r)->getData();
        d->kind = ch == '.' ? ((c + r) % 2 ? 4 : 6) : ch - '0';
        d->link = kLinkFree;
        d->attack = kAttackMovable;
        d->chain = 0;
        d->clearGroup();
      }
    if (search) board->checkAttackReadyAll();
  }
  bool idle() const {
    if (board->isChainRunning()) return false;
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c)
        if (board->getPuzzlePiece(c, r)->isBusy()) return false;
    return true;
  }
  static eng::Vec2 centre(int c, int r) { return PuzzlePiece::getPiecePoint(c, r) + eng::Vec2(37.5f, 37.5f); }

  eng::testkit::TestEnvironment env;
  eng::Scene* root = nullptr;
  GameScene* game = nullptr;
  PuzzleLayer* board = nullptr;
};

// The search of every cell over a board that holds no group (every cell is searched in full).
void BM_FullMatchSearch(benchmark::State& state) {
  Bench b;
  b.layout({".......", ".......", ".......", ".......", "......."}, false);
  for (auto _ : state) {
    b.board->checkAttackReadyAll();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullMatchSearch);

// A swap that makes a row of four, the tap that fires it, the refill and the chain, played out on
// the manual clock until the board is idle again.
void BM_SwapFireRefillChainCycle(benchmark::State& state) {
  Bench b;
  std::int64_t frames = 0;
  for (auto _ : state) {
    b.layout({".......", ".......", ".......", "...1...", "111...."}, true);
    const eng::Vec2 p = Bench::centre(3, 1);
    b.env.touchBegan(p);
    b.env.touchMoved(p + eng::Vec2(0, -20));
    b.env.touchMoved(p + eng::Vec2(0, -40));
    b.env.touchEnded(p + eng::Vec2(0, -40));
    b.env.tap(Bench::centre(0, 0));
    while (!b.idle()) {
      b.env.stepFrames(1);
      ++frames;
    }
  }
  state.counters["frames/cycle"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwapFireRefillChainCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
