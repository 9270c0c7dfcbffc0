// The battle tutorial's overlay drawn on the headless GL renderer with the shipped placeholder art
// at a few steps (the board band's hole with the drag finger, the caption moved up while monsters
// walk, the item tab under the lower band's hole with the tap finger, the roulette), saved as PNGs.
#include <memory>
#include <string>

#include "battle_tutorial_fixture.h"
#include "eng/testkit/headless_screen.h"

namespace tw {
namespace {

using eng::Color4B;

class TutorialScreenshotTest : public BattleTutorialTest {
 protected:
  void SetUp() override {
    screen = std::make_unique<eng::testkit::HeadlessScreen>(640, 960);
    if (!screen->ok()) GTEST_SKIP() << "no headless EGL context here";
    BattleTutorialTest::SetUp();
    // Frames are drawn only for the shots.
    screen->drawing(false);
  }
  void TearDown() override {
    if (!screen->ok()) return;
    BattleTutorialTest::TearDown();
    screen.reset();
  }
  // Draws a frame and saves it; the pixels.
  eng::Image shoot(const std::string& name) {
    screen->drawing(true);
    const eng::Image shot = screen->frame(env);
    EXPECT_TRUE(screen->save(env, name));
    screen->drawing(false);
    return shot;
  }
  static Color4B pixelAt(const eng::Image& f, float x, float y) {
    return eng::testkit::HeadlessScreen::pixelAt(f, {x, y});
  }
  static int brightness(Color4B c) { return c.r + c.g + c.b; }
  // The placeholder battlefield picture is opaque over all its height and would hide the board
  // drawn under it.
  void showBoard() {
    for (eng::Node* child : field()->children())
      if (auto* picture = dynamic_cast<eng::Sprite*>(child);
          picture && picture->frameName() == "game_stage_bg_001_002.png")
        picture->setVisible(false);
  }
  void playTo(int n, Play& play) {
    while (step() < n) ASSERT_TRUE(playStep(play)) << "at step " << step();
  }

  std::unique_ptr<eng::testkit::HeadlessScreen> screen;
};

TEST_F(TutorialScreenshotTest, TheOverlayIsDrawnOverTheTutorialBattleAtItsSteps) {
  srand48(7);
  open();
  showBoard();
  Play play;

  // Step 2: the board dimmed but for the piece to swipe and the one above, the finger on it.
  playTo(2, play);
  ASSERT_TRUE(waitFor([&] { return fingerShown(); }));
  const eng::Image swipe = shoot("tutorial_step02_swipe.png");
  // Inside the hole the board is as bright as ever; the panels beside it are darker.
  EXPECT_GT(brightness(pixelAt(swipe, 246, 120)) - 60, brightness(pixelAt(swipe, 400, 120)) / 2);
  EXPECT_LT(brightness(pixelAt(swipe, 400, 120)), brightness(pixelAt(swipe, 400, 700)) + 1);

  // Step 20: the caption up at 620 while the monsters walk to the fences.
  playTo(20, play);
  env.stepSeconds(5.3);
  shoot("tutorial_step20_monsters.png");

  // Step 23: the open item tab, dimmed but for the repair button, the finger on it.
  playTo(23, play);
  ASSERT_TRUE(waitFor([&] { return holeShown() && fingerShown(); }));
  env.stepSeconds(0.6);
  shoot("tutorial_step23_repair.png");

  // Step 34: the roulette spinning over the tutorial.
  playTo(34, play);
  ASSERT_TRUE(waitFor([&] { return fingerShown(); }));
  env.tap(fingerTip());
  ASSERT_TRUE(waitFor([&] { return holeShown() && hole().origin.y == 75; }));
  tapHole();
  env.stepSeconds(0.8);
  shoot("tutorial_step34_roulette.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

}  // namespace
}  // namespace tw
