// A battle in progress drawn on the headless GL renderer (board, monsters, missiles, fences and the
// HUD over the stage background) and saved as a PNG: every frame a flat colour of its kind.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "Classes/UI/UiSheet.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "hud_fixture.h"

namespace tw {
namespace {

using eng::Color4B;

// The colour a frame is drawn in, by what it shows.
Color4B colourOf(const std::string& name, int n) {
  static const std::map<std::string, Color4B> kByPrefix = {
      {"game_stage_bg_", {40, 75, 60, 255}},
      {"enemy_001_", {200, 40, 40, 255}},
      {"enemy_007_", {200, 40, 160, 255}},
      {"game_fence_", {150, 100, 50, 255}},
      {"fence_", {170, 120, 60, 255}},
      {"game_puzzle_ani_001", {220, 60, 60, 255}},
      {"game_puzzle_ani_002", {60, 110, 230, 255}},
      {"game_puzzle_ani_003", {70, 190, 80, 255}},
      {"game_puzzle_ani_004", {240, 150, 40, 255}},
      {"game_puzzle_ani_005", {160, 80, 200, 255}},
      {"game_puzzle_ani_006", {50, 50, 50, 255}},
      {"game_puzzle_tile_007", {0, 0, 0, 0}},
      {"game_puzzle_effect_", {0, 0, 0, 0}},
      {"game_stage_bg_001_003", {60, 45, 35, 255}},
      {"game_puzzle_tile_001", {150, 30, 30, 255}},
      {"game_puzzle_tile_002", {30, 60, 150, 255}},
      {"game_puzzle_tile_003", {30, 120, 40, 255}},
      {"game_puzzle_tile_004", {160, 90, 20, 255}},
      {"game_puzzle_tile_005", {100, 40, 130, 255}},
      {"game_puzzle_tile_006", {25, 25, 25, 255}},
      {"puzzle_", {255, 240, 120, 255}},
      {"m_game_battle_rbar_001", {30, 30, 70, 255}},
      {"m_game_battle_rbar_002", {250, 210, 60, 255}},
      {"m_game_battle_rbar_00", {255, 255, 0, 255}},
      {"m_game_battle_lbar_001", {30, 60, 30, 255}},
      {"m_game_battle_lbar_00", {255, 90, 90, 255}},
      {"ui_battle_itemtab_003", {210, 180, 130, 255}},
      {"ui_battle_itemtab_", {240, 140, 30, 255}},
      {"ui_battle_menutab_003", {180, 200, 220, 255}},
      {"ui_battle_menutab_", {40, 140, 240, 255}},
      {"UI_battle_item_", {245, 235, 205, 255}},
      {"ui_icon_", {120, 60, 20, 255}},
      {"UI_battle_manu_", {70, 100, 180, 255}},
      {"effect_text_", {255, 255, 255, 255}},
      {"ui_battle_text_", {255, 255, 255, 255}},
      {"enemy_missile_", {255, 120, 0, 255}},
  };
  Color4B best{0, 0, 0, 0};
  std::size_t bestLength = 0;
  for (const auto& [prefix, colour] : kByPrefix)
    if (name.starts_with(prefix) && prefix.size() > bestLength) {
      best = colour;
      bestLength = prefix.size();
    }
  if (bestLength > 0) return best;
  const auto grey = static_cast<std::uint8_t>(90 + (n * 37) % 120);
  return {grey, grey, grey, 255};
}

// The frames a stage-1 battle shows, in sheets of at most about 4000 rows of pixels.
void loadBattleSheets(const eng::testkit::TestEnvironment& env) {
  std::vector<ui::SheetFrame> sheet;
  int n = 0, area = 0, sheets = 0;
  auto flush = [&] {
    if (sheet.empty()) return;
    ui::loadSheet(env, "hud_sheet_" + std::to_string(sheets++), sheet);
    sheet.clear();
    area = 0;
  };
  for (const char* manifest : {"frames-battle.txt", "frames-puzzle.txt", "frames-ui.txt", "frames-hud.txt"})
    for (const ManifestFrame& f : manifestFrames(manifest)) {
      const bool otherBackground = f.name.starts_with("game_stage_bg_") &&
                                   f.name != "game_stage_bg_001_001.png" &&
                                   f.name != "game_stage_bg_001_003.png";
      const bool otherMonster = f.name.starts_with("enemy_0") && !f.name.starts_with("enemy_001_") &&
                                !f.name.starts_with("enemy_007_");
      if (otherBackground || otherMonster) continue;
      if (area + f.width * f.height > 1024 * 3000) flush();
      sheet.push_back({f.name, f.width, f.height, colourOf(f.name, n++)});
      area += f.width * f.height;
    }
  flush();
}

class HudScreenshotTest : public HudTest {
 protected:
  void SetUp() override {
    view = eng::HeadlessView::create(640, 960);
    if (!view) GTEST_SKIP() << "no headless EGL context here";
    renderer = std::make_unique<eng::GlRenderer>();
    eng::Director& d = eng::Director::instance();
    d.setFrameSize(view->frameSize());
    d.setView(view.get());
    d.setRenderer(renderer.get());
    HudTest::SetUp();
  }
  void TearDown() override {
    if (!view) return;
    HudTest::TearDown();
    if (eng::Director* d = eng::Director::current()) {
      d->setRenderer(nullptr);
      d->setView(nullptr);
    }
    eng::resetAllSingletons();  // textures and programs go while the context is current
    renderer.reset();
    view.reset();
  }
  static Color4B pixelAt(const eng::Image& f, eng::Vec2 p) {
    const std::uint8_t* px = f.at(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
  }
  static bool near(Color4B got, Color4B want) {
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
  }

  std::unique_ptr<eng::HeadlessView> view;
  std::unique_ptr<eng::GlRenderer> renderer;
};

TEST_F(HudScreenshotTest, ABattleInProgressIsDrawnWithBoardMonstersMissilesFencesAndHud) {
  std::ifstream dejavu("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  if (dejavu) env.writeResource("font.ttf", std::string(std::istreambuf_iterator<char>(dejavu), {}));
  loadBattleSheets(env);
  battle();
  // The runner comes in, the last row's icon climbs the turn gauge, two fences are hurt, a row of
  // missiles flies and a combo shows.
  setup()->setCURRENT_TURN(10);
  env.stepFrames(1);
  wall(1)->getDataFence()->hp = 30;
  wall(4)->getDataFence()->hp = 60;
  for (int lane = 2; lane <= 5; ++lane) layer->createMissile(lane, 0, 1, 1, lane == 2);
  hud()->showAttackText(2, 5, 1);
  setup()->setCURRENT_COMBO(3);
  hud()->showCombo();
  setup()->setCURRENT_SCORE(setup()->getACHIEVE1_SCORE() + 10);
  env.stepSeconds(0.4);
  env.stepFrames(1);
  const eng::Image shot = view->readPixels();

  const std::string path = env.writablePath() + "hud_battle.png";
  ASSERT_TRUE(view->savePng(path));
  if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) view->savePng(std::string(dir) + "/hud_battle.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);

  struct Spot {
    const char* what;
    eng::Vec2 at;
    Color4B colour;
  };
  const Spot spots[] = {
      {"score gauge, above its fill", {600, 935}, colourOf("m_game_battle_rbar_001", 0)},
      {"turn gauge", {8, 935}, colourOf("m_game_battle_lbar_001", 0)},
      {"item tab's closed tab", {20, 60}, colourOf("ui_battle_itemtab_001", 0)},
      {"menu tab's closed tab", {625, 60}, colourOf("ui_battle_menutab_001", 0)},
  };
  for (const Spot& s : spots) {
    const Color4B got = pixelAt(shot, s.at);
    EXPECT_TRUE(near(got, s.colour)) << s.what << ": got " << int(got.r) << "," << int(got.g) << ","
                                     << int(got.b);
  }
  // Board pieces of the six kinds fill the lower part; a monster and the fences stand above.
  auto count = [&](Color4B c, int y0, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = 0; x < 640; x += 2) hits += near(pixelAt(shot, {float(x), float(y)}), c);
    return hits;
  };
  int pieces = 0;
  for (const char* kind : {"game_puzzle_ani_001", "game_puzzle_ani_002", "game_puzzle_ani_003",
                           "game_puzzle_ani_004", "game_puzzle_ani_006"})
    pieces += count(colourOf(kind, 0), 10, 385);
  EXPECT_GT(pieces, 5000);
  EXPECT_GT(count(colourOf("enemy_001_", 0), 420, 960), 100);
  EXPECT_GT(count(colourOf("game_fence_", 0), 400, 490), 100);
  EXPECT_GT(count(colourOf("m_game_battle_lbar_003", 0), 476, 960), 50);  // the turn-30 row's icon
}

}  // namespace
}  // namespace tw
