// A battle in progress drawn on the headless GL renderer with the shipped placeholder art (board,
// monsters, missiles, fences and the HUD over the battlefield picture), saved as a PNG; and the
// board in that picture read back in grey, kind against kind.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/MissileObject.h"
#include "Puzzle/PuzzlePiece.h"
#include "eng/image/image_decoder.h"
#include "eng/object_array.h"
#include "eng/render/gl_renderer.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/headless_screen.h"
#include "eng/testkit/node_search.h"
#include "eng/texture.h"
#include "hud_fixture.h"
#include "manifest.h"
#include "support/drawing_test.h"

namespace tw {
namespace {

using eng::Color4B;

class HudScreenshotTest : public DrawingTest<HudTest> {
 protected:
  static bool near(Color4B got, Color4B want) { return eng::testkit::HeadlessScreen::near(got, want); }
  // The colour of an untrimmed frame of a shipped page at (x, y) in the frame, y up.
  Color4B sheetPixel(const std::string& page, const std::string& frame, int x, int y) {
    eng::SpriteFrame* f = eng::SpriteFrameCache::instance().frameByName(frame);
    auto it = pages.find(page);
    if (it == pages.end()) it = pages.emplace(page, eng::loadImageFile(page)).first;
    const std::optional<eng::Image>& image = it->second;
    if (!f || !image) return {};
    const eng::Rect r = f->rect();
    const std::uint8_t* px =
        image->at(static_cast<int>(r.origin.x) + x, static_cast<int>(r.origin.y + r.size.height) - 1 - y);
    return {px[0], px[1], px[2], px[3]};
  }

  // Draws the scene as it stands (no step), batched or one quad a call in the order drawn, and
  // reads the picture.
  eng::Image drawNow(bool batching) {
    eng::GlRenderer& r = *screen->renderer();
    r.setBatching(batching);
    r.requestRedraw();
    r.beginFrame();
    eng::Director::instance().runningScene()->visit(r, eng::Transform::identity());
    r.endFrame();
    r.setBatching(true);
    return screen->read();
  }

  // Draws the frame batched and in the tree's order: the same pixels, in a tenth of the calls or
  // fewer batched. Returns the batched calls.
  std::uint32_t drawBothWays(int frame) {
    const eng::Image batched = drawNow(true);
    const std::uint32_t batchedCalls = screen->renderer()->drawCalls();
    const eng::Image inOrder = drawNow(false);
    const std::uint32_t inOrderCalls = screen->renderer()->drawCalls();
    EXPECT_EQ(batched.pixels.size(), inOrder.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 4 <= std::min(batched.pixels.size(), inOrder.pixels.size()); i += 4)
      differing += std::memcmp(&batched.pixels[i], &inOrder.pixels[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "frame " << frame;
    EXPECT_LT(batchedCalls * 10, inOrderCalls) << "frame " << frame << ": " << batchedCalls << " calls batched";
    return batchedCalls;
  }

  std::map<std::string, std::optional<eng::Image>> pages;  // decoded once
};

// The whole rectangle a node covers on the screen, and whether it and its ancestors are shown.
eng::Rect screenRect(const eng::Node* n) {
  const eng::Size s = n->contentSize();
  const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
  return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
bool shown(const eng::Node* n) {
  if (n->opacity() == 0) return false;  // opacity is the node's own; visibility holds for its children
  for (; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}
void everyNode(eng::Node* n, const std::function<void(eng::Node*)>& visit) {
  visit(n);
  for (eng::Node* child : n->children()) everyNode(child, visit);
}

TEST_F(HudScreenshotTest, ABattleInProgressIsDrawnWithBoardMonstersMissilesFencesAndHud) {
  stageScreenshotBattle();
  const eng::Image shot = screen->read();
  ASSERT_TRUE(screen->save(env, "hud_battle.png"));
  EXPECT_EQ(env.logCount("OpenGL error"), 0);

  // The gauges show their shipped backs (score gauge at (596, 476), turn gauge at (4, 476)).
  EXPECT_TRUE(near(pixelAt(shot, {600, 700}), sheetPixel("Game/gameui_02.png", "m_game_battle_rbar_001.png", 4, 224)));
  EXPECT_TRUE(near(pixelAt(shot, {8, 850}), sheetPixel("Game/gameui_02.png", "m_game_battle_lbar_001.png", 4, 374)));
  // The score fill rises from the track's foot (x 609 to 633), each column in its shipped colour.
  int filled = 0;
  for (int y = 502; y < 776; y += 2)
    for (int x = 611; x < 631; x += 2)
      filled += near(pixelAt(shot, {float(x), float(y)}),
                     sheetPixel("Game/gameui_02.png", "m_game_battle_rbar_002.png", x - 609, 208));
  EXPECT_GT(filled, 50);
  const Color4B red{0xe5, 0x39, 0x35, 255};
  int redPixels = 0;
  for (int y = 10; y < 385; y += 2)
    for (int x = 0; x < 640; x += 2) redPixels += near(pixelAt(shot, {float(x), float(y)}), red);
  EXPECT_GT(redPixels, 200);  // red pieces on the board
  // The field above the fences is drawn with more than a handful of colours.
  std::set<std::uint32_t> colours;
  for (int y = 410; y < 960; y += 4)
    for (int x = 50; x < 590; x += 4) {
      const Color4B c = pixelAt(shot, {float(x), float(y)});
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 20u);
  // Its sprites come from few pages: every sheet is one page (the stage's, the two battle
  // sheets, the effects and the monsters' sheets).
  std::set<const eng::Texture*> pages;
  everyNode(eng::Director::instance().runningScene(), [&](eng::Node* n) {
    auto* sprite = dynamic_cast<eng::Sprite*>(n);
    if (sprite && shown(n) && sprite->spriteFrame() && sprite->spriteFrame()->texture())
      pages.insert(sprite->spriteFrame()->texture());
  });
  EXPECT_LE(pages.size(), 6u);
}

TEST_F(HudScreenshotTest, TheItemTabOpensWithItsFourItemButtons) {
  loadShippedSheets();
  battle();
  tapTab(hud()->getItemTab());
  const eng::Image shot = screen->frame(env);
  ASSERT_TRUE(screen->save(env, "hud_items.png"));
  // Each item button shows its shipped frame (a corner of it, clear of its icon and count).
  for (int item = 1; item <= 4; ++item) {
    eng::Node* button = hud()->getItemButton(item);
    ASSERT_NE(button, nullptr);
    const eng::Vec2 corner = button->convertToWorldSpace({12, 12});
    EXPECT_TRUE(near(pixelAt(shot, corner), sheetPixel("Game/gameui_02.png", "UI_battle_item_001.png", 12, 12)))
        << item;
  }
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

TEST_F(HudScreenshotTest, TheMenuTabOpensWithItsButtons) {
  loadShippedSheets();
  battle();
  tapTab(hud()->getMenuTab());
  const eng::Image shot = screen->frame(env);
  ASSERT_TRUE(screen->save(env, "hud_menu.png"));
  eng::Sprite* giveUp = eng::testkit::findSpriteByFrameName(hud(), "UI_battle_manu_007.png");
  ASSERT_NE(giveUp, nullptr);
  const eng::Vec2 corner = giveUp->convertToWorldSpace({10, 14});
  EXPECT_TRUE(near(pixelAt(shot, corner), sheetPixel("Game/gameui_02.png", "UI_battle_manu_007.png", 10, 14)));
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

// ---- The board in grey ----

TEST_F(HudScreenshotTest, TheBoardsSixKindsAreToldApartInGreyAndNoCaptionCoversAPiece) {
  loadShippedSheets();
  battle();
  // Every kind five or six times, no run and no square: nothing fires.
  PuzzleLayer* pieces = board();
  const char* rows[] = {"5612345", "4561234", "3456123", "2345612", "1234561"};  // row 4 down to row 0
  int kinds[kPuzzleCols][kPuzzleRows];
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c) {
      DataPuzzlePiece* d = pieces->getPuzzlePiece(c, r)->getData();
      d->kind = kinds[c][r] = rows[kPuzzleRows - 1 - r][c] - '0';
      d->link = kLinkFree;
      d->attack = kAttackMovable;
      d->clearGroup();
      pieces->setPuzzlePiece(c, r);
    }
  // Five seconds on, every piece's glint has played once and waits (each starts within four
  // seconds and pauses fifteen): the pieces show their resting frames.
  setup()->setCURRENT_TURN(4);
  env.stepSeconds(5.0);
  const eng::Image shot = screen->read();
  ASSERT_TRUE(screen->save(env, "battle_board.png"));

  // Each cell's middle (60 x 60 of its 75) in grey; per kind the middle of the kind's cells (a
  // median, so that a piece caught in its glint does not move it).
  constexpr int kSide = 60;
  auto grey = [&](int c, int r) {
    std::vector<int> g;
    const int x0 = 58 + 75 * c + 7, y0 = 10 + 75 * r + 7;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const Color4B p = pixelAt(shot, {float(x0 + x), float(y0 + y)});
        g.push_back((299 * p.r + 587 * p.g + 114 * p.b) / 1000);
      }
    return g;
  };
  std::map<int, std::vector<std::vector<int>>> cells;
  for (int c = 0; c < kPuzzleCols; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) cells[kinds[c][r]].push_back(grey(c, r));
  ASSERT_EQ(cells.size(), 6u);
  std::map<int, std::vector<int>> typical;
  for (auto& [kind, list] : cells)
    for (std::size_t i = 0; i < list.front().size(); ++i) {
      std::vector<int> v;
      for (const auto& cell : list) v.push_back(cell[i]);
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      typical[kind].push_back(v[v.size() / 2]);
    }
  auto distance = [](const std::vector<int>& a, const std::vector<int>& b) {
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return static_cast<double>(sum) / static_cast<double>(a.size());
  };
  // Kinds differ by far more than pieces of one kind do, and every piece is nearest its own kind.
  double apart = 1e9, within = 0;
  for (const auto& [k1, t1] : typical)
    for (const auto& [k2, t2] : typical)
      if (k1 < k2) apart = std::min(apart, distance(t1, t2));
  for (const auto& [kind, list] : cells)
    for (const auto& cell : list) {
      within = std::max(within, distance(cell, typical[kind]));
      for (const auto& [other, t] : typical) {
        if (other == kind) continue;
        EXPECT_LT(distance(cell, typical[kind]), distance(cell, t)) << kind << " like " << other;
      }
    }
  EXPECT_GT(apart, 20.0) << "the closest two kinds differ by " << apart << " grey levels a pixel";
  EXPECT_GT(apart, 2 * within) << apart << " between kinds, " << within << " within one";

  RecordProperty("grey_apart", std::to_string(apart));
  RecordProperty("grey_within", std::to_string(within));
  std::printf("grey levels a pixel: %.1f between the closest two kinds, %.1f within a kind at most\n", apart, within);

  // No caption over a piece: nothing shown over the pieces (the cells less the tenth round each
  // piece's drawing) is a label, or a frame that the manifest gives a caption.
  std::string error;
  auto manifest = artgen::loadManifest(std::string(TW_SOURCE_DIR) + "/resources/art/manifest.txt", &error);
  ASSERT_TRUE(manifest) << error;
  std::set<std::string> captioned;
  for (const artgen::FrameDesc& f : manifest->frames)
    if (!f.caption.empty() || f.kind == artgen::Kind::Text) captioned.insert(f.name);
  const eng::Rect cellsArea(58 + 7.5f, 10 + 7.5f, 75 * kPuzzleCols - 15, 75 * kPuzzleRows - 15);
  int overBoard = 0;
  everyNode(eng::Director::instance().runningScene(), [&](eng::Node* n) {
    if (!shown(n) || !screenRect(n).intersects(cellsArea)) return;
    if (!eng::testkit::labelText(n).empty()) ADD_FAILURE() << "a label over the board: " << eng::testkit::labelText(n);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(n)) {
      ++overBoard;
      EXPECT_FALSE(captioned.count(sprite->frameName())) << sprite->frameName() << " carries a caption";
    }
  });
  EXPECT_GT(overBoard, 35 * 3);  // tiles, pieces, glass and glints
}

// ---- Batching ----

TEST_F(HudScreenshotTest, BatchesAcrossTheTreeDrawExactlyThePictureOfTheTreeOrder) {
  stageScreenshotBattle();
  // The set piece and the effects that follow it, each frame drawn both ways.
  for (int frame = 0; frame < 5; ++frame) {
    drawBothWays(frame);
    env.stepFrames(6);
  }
}

// The burst of a crowded field: monsters in every lane and row, with a shot landing on them in
// each lane at once, so that hits, bars, marks and attack texts pile up over the monsters.
TEST_F(HudScreenshotTest, TheBurstOfACrowdedFieldBatchesToThePictureOfTheTreeOrder) {
  stageScreenshotBattle();
  for (int n = 0; n < 28; ++n) {
    layer->createEnemy(1 + n % 5, n % 7, -(1 + (n * 3) % 12), false);
    layer->getEnemyData()->atAs<EnemyObject>(layer->getEnemyData()->count() - 1)->getDataEnemy()->hp = 1e9f;
  }
  for (int n = 0; n < 28; ++n) {
    layer->createMissile(n % 7, n % 5, 1 + n % 4, 1, true);
    layer->getMissiles()->atAs<MissileObject>(layer->getMissiles()->count() - 1)->setPositionY(40.0f + (n * 37) % 600);
  }
  for (int frame = 0; frame < 4; ++frame) {
    env.stepFrames(5);
    EXPECT_LE(drawBothWays(frame), 60u) << "frame " << frame;
    if (frame == 1) {
      ASSERT_TRUE(screen->save(env, "hud_burst.png"));
    }
  }
}

}  // namespace
}  // namespace tw
