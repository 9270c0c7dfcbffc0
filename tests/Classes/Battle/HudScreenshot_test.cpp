// A battle in progress drawn on the headless GL renderer with the shipped placeholder art (board,
// monsters, missiles, fences and the HUD over the stage background), saved as a PNG.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "eng/platform/egl_headless/headless_view.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/headless_screen.h"
#include "hud_fixture.h"

namespace tw {
namespace {

using eng::Color4B;

class HudScreenshotTest : public HudTest {
 protected:
  void SetUp() override {
    screen = std::make_unique<eng::testkit::HeadlessScreen>(640, 960);
    if (!screen->ok()) GTEST_SKIP() << "no headless EGL context here";
    HudTest::SetUp();
  }
  void TearDown() override {
    if (!screen->ok()) return;
    HudTest::TearDown();
    screen.reset();
  }
  static Color4B pixelAt(const eng::Image& f, eng::Vec2 p) { return eng::testkit::HeadlessScreen::pixelAt(f, p); }
  static bool near(Color4B got, Color4B want) {
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
  }

  std::unique_ptr<eng::testkit::HeadlessScreen> screen;
};

TEST_F(HudScreenshotTest, ABattleInProgressIsDrawnWithBoardMonstersMissilesFencesAndHud) {
  env.useProjectResources();
  // The shipped sheets instead of the fixture's bare frames (the board loads its stage's sheet).
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
  cache.removeAll();
  for (const char* sheet : {"Game/gameui_01.plist", "Game/gameui_02.plist", "Game/monster_0.plist",
                            "Game/monster_1.plist", "effect/effect_0.plist"})
    cache.addSpriteFramesWithFile(sheet);
  battle();
  // The placeholder battlefield picture is opaque over all its 1136 rows and would hide the board
  // that it is drawn over; without it the scene's own background shows.
  for (eng::Node* child : layer->children())
    if (auto* picture = dynamic_cast<eng::Sprite*>(child);
        picture && picture->frameName() == "game_stage_bg_001_002.png")
      picture->setVisible(false);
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
  const eng::Image shot = screen->view()->readPixels();

  const std::string path = env.writablePath() + "hud_battle.png";
  ASSERT_TRUE(screen->view()->savePng(path));
  if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) screen->view()->savePng(std::string(dir) + "/hud_battle.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);

  // Colours of the placeholder art (resources/art/manifest.txt).
  const Color4B gaugeBack{0x3e, 0x27, 0x23, 255}, fill{0xfd, 0xd8, 0x35, 255}, red{0xe5, 0x39, 0x35, 255};
  EXPECT_TRUE(near(pixelAt(shot, {600, 700}), gaugeBack));  // score gauge above its fill
  EXPECT_TRUE(near(pixelAt(shot, {8, 850}), gaugeBack));    // turn gauge
  auto count = [&](Color4B c, int y0, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = 0; x < 640; x += 2) hits += near(pixelAt(shot, {float(x), float(y)}), c);
    return hits;
  };
  EXPECT_GT(count(fill, 476, 776), 50);  // the score fill
  EXPECT_GT(count(red, 10, 385), 200);   // red pieces on the board
  // The field above the fences is drawn with more than a handful of colours.
  std::set<std::uint32_t> colours;
  for (int y = 410; y < 960; y += 4)
    for (int x = 50; x < 590; x += 4) {
      const Color4B c = pixelAt(shot, {float(x), float(y)});
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace tw
