// A board under a stand-in battle scene, with a recording listener, layouts written into the
// pieces' records, gestures at cell centres and a check of the board's invariants.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Puzzle/PuzzleLayer.h"
#include "Puzzle/PuzzleLayerDelegate.h"
#include "Puzzle/PuzzlePiece.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/clipping_node.h"
#include "eng/director.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace tw {

// Records the board's reports; counts combos into CURRENT_COMBO as the battle scene does (or pins
// it to a fixed value).
struct BoardRecorder : PuzzleLayerDelegate {
  virtual ~BoardRecorder() = default;
  struct Attack {
    int kind, link;
    eng::Rect cells;
    std::uint64_t frame;
  };
  void onTurnUp(PuzzleLayer*) override { ++turns; }
  void onAttackOn(PuzzleLayer*, int kind, int link, const eng::Rect& cells) override {
    attacks.push_back({kind, link, cells, eng::Director::instance().frameCount()});
  }
  void onComboUp(PuzzleLayer*) override {
    ++combos;
    DataGameSetup* s = DataGameSetup::sharedDataGameSetup();
    s->setCURRENT_COMBO(pinnedCombo >= 0 ? pinnedCombo : s->getCURRENT_COMBO() + 1);
  }
  int turns = 0;
  int combos = 0;
  int pinnedCombo = -1;
  std::vector<Attack> attacks;
};

class PuzzleBoardTest : public EngineTest {
 protected:
  // Builds the scene and a board dealt from seed; play is on unless told otherwise.
  void build(long seed, bool play = true) {
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(1);
    root = eng::Scene::create();
    game = GameScene::sharedScene();
    root->addChild(game);
    env.runScene(root);
    srand48(seed);
    board = PuzzleLayer::create();
    board->setDelegate(&rec);
    board->setParentScene(game);
    game->addChild(board, 10);
    if (play) game->startGame();
    env.stepFrames(1);
  }

  static eng::Vec2 centre(int c, int r) { return PuzzlePiece::getPiecePoint(c, r) + eng::Vec2(37.5f, 37.5f); }
  PuzzlePiece* piece(int c, int r) const { return board->getPuzzlePiece(c, r); }
  int kind(int c, int r) const { return piece(c, r)->getData()->kind; }

  // Rows top (row 4) to bottom (row 0), one digit per column; '.' keeps the filler, a checkerboard
  // of kinds 4 and 6 in which nothing can match. Every piece becomes free, then the board is searched.
  void layout(const std::vector<std::string>& rowsTopDown) {
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const char ch = rowsTopDown[kPuzzleRows - 1 - r][c];
        DataPuzzlePiece* d = piece(c, r)->getData();
        d->kind = ch == '.' ? ((c + r) % 2 ? 4 : 6) : ch - '0';
        d->link = kLinkFree;
        d->attack = kAttackMovable;
        d->chain = 0;
        d->clearGroup();
        board->setPuzzlePiece(c, r);
      }
    board->checkAttackReadyAll();
  }

  // A drag from the centre of (c, r) by (dx, dy) design points, released there.
  void drag(int c, int r, float dx, float dy, int id = 0) {
    const eng::Vec2 p = centre(c, r);
    env.touchBegan(p, id);
    env.touchMoved(p + eng::Vec2(dx / 2, dy / 2), id);
    env.touchMoved(p + eng::Vec2(dx, dy), id);
    env.touchEnded(p + eng::Vec2(dx, dy), id);
  }
  void tap(int c, int r) { env.tap(centre(c, r)); }

  bool idle() const {
    if (board->isChainRunning()) return false;
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c)
        if (piece(c, r)->isBusy()) return false;
    return true;
  }
  // Steps frames until the board is idle (at most `limit` frames); returns the frames stepped.
  int settle(int limit = 60 * 120) {
    int n = 0;
    while (!idle() && n < limit) {
      env.stepFrames(1);
      ++n;
    }
    return n;
  }

  static eng::AudioRecorder& audio() { return eng::testkit::audio(); }

  // The first broken invariant of the idle board, or the empty text.
  std::string invariantFault() const {
    auto at = [](const char* what, int c, int r) {
      return std::string(what) + " at " + std::to_string(c) + "," + std::to_string(r);
    };
    if (!idle()) return "board not idle";
    std::vector<const PuzzlePiece*> seen;
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const PuzzlePiece* p = piece(c, r);
        if (!p) return at("empty cell", c, r);
        for (const PuzzlePiece* q : seen)
          if (p == q) return at("piece in two cells", c, r);
        seen.push_back(p);
        if (p->getCol() != c || p->getRow() != r) return at("piece's own cell disagrees", c, r);
        if (!(p->position() == PuzzlePiece::getPiecePoint(c, r)) || !p->isAtHome()) return at("piece not seated", c, r);
        if (p->parent() != board->getClipNode()) return at("piece not on the board", c, r);
        if (p->isVisible() != board->isShown()) return at("visibility", c, r);
        if (!p->isTouchEnable()) return at("touch left off", c, r);
        if (board->getReservePiece(c, r)) return at("reserve left over", c, r);
        const DataPuzzlePiece* d = p->getData();
        if (d->kind < 1 || d->kind > 6 || d->kind == 5) return at("bad kind", c, r);
        if (d->chain != 0) return at("chain mark left", c, r);
        if (d->link == kLinkFree) {
          if (d->attack != kAttackMovable || d->hasGroup()) return at("free piece with a group", c, r);
        } else {
          if (d->link != kLinkRow && d->link != kLinkColumn && d->link != kLinkSquare) return at("bad link", c, r);
          if (d->attack != kAttackReady) return at("group member not ready", c, r);
          if (c < d->linkStartX || c > d->linkEndX || r < d->linkStartY || r > d->linkEndY)
            return at("member outside its group", c, r);
          const int w = d->linkEndX - d->linkStartX + 1, h = d->linkEndY - d->linkStartY + 1;
          const bool shape = d->link == kLinkRow      ? h == 1 && w >= 4
                             : d->link == kLinkColumn ? w == 1 && h >= 4
                                                      : w == 2 && h == 2;
          if (!shape) return at("group of a wrong shape", c, r);
          for (int x = d->linkStartX; x <= d->linkEndX; ++x)
            for (int y = d->linkStartY; y <= d->linkEndY; ++y) {
              const DataPuzzlePiece* m = piece(x, y)->getData();
              if (m->kind != d->kind || m->link != d->link || m->linkStartX != d->linkStartX ||
                  m->linkStartY != d->linkStartY || m->linkEndX != d->linkEndX || m->linkEndY != d->linkEndY)
                return at("group members disagree", c, r);
            }
        }
        int mask = 0;
        const int dirs[4][3] = {{-1, 0, kSwipeLeft}, {1, 0, kSwipeRight}, {0, -1, kSwipeDown}, {0, 1, kSwipeUp}};
        for (const auto& dir : dirs) {
          const PuzzlePiece* n = board->getPuzzlePiece(c + dir[0], r + dir[1]);
          if (n && n->getData()->kind != d->kind && n->getData()->link == kLinkFree) mask |= dir[2];
        }
        if (d->direction != mask) return at("swipe directions", c, r);
      }
    if (board->getClipNode()->childCount() != 35u) return "pieces left in the clipping node";
    // No group left unmarked: no run of 4 and no 2 x 2 of free pieces of one kind.
    auto freeKind = [&](int c, int r) {
      const DataPuzzlePiece* d = piece(c, r)->getData();
      return d->link == kLinkFree ? d->kind : -1;
    };
    for (int r = 0; r < kPuzzleRows; ++r)
      for (int c = 0; c < kPuzzleCols; ++c) {
        const int k = freeKind(c, r);
        if (k < 0) continue;
        if (c + 3 < kPuzzleCols && freeKind(c + 1, r) == k && freeKind(c + 2, r) == k && freeKind(c + 3, r) == k)
          return at("unmarked row run", c, r);
        if (r + 3 < kPuzzleRows && freeKind(c, r + 1) == k && freeKind(c, r + 2) == k && freeKind(c, r + 3) == k)
          return at("unmarked column run", c, r);
        if (c + 1 < kPuzzleCols && r + 1 < kPuzzleRows && freeKind(c + 1, r) == k && freeKind(c, r + 1) == k &&
            freeKind(c + 1, r + 1) == k)
          return at("unmarked square", c, r);
      }
    return {};
  }
  void expectInvariants() { EXPECT_EQ(invariantFault(), ""); }

  BoardRecorder rec;
  eng::Scene* root = nullptr;
  GameScene* game = nullptr;
  PuzzleLayer* board = nullptr;
};

}  // namespace tw
