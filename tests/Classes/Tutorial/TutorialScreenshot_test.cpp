// The battle tutorial's overlay drawn on the headless GL renderer with the shipped placeholder art
// at a few steps (the board band's hole with the drag finger, the caption moved up while monsters
// walk, the item tab under the lower band's hole with the tap finger, the roulette), saved as PNGs.
#include <memory>
#include <string>

#include "Popup/PlantPopup.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "battle_tutorial_fixture.h"
#include "support/drawing_test.h"

namespace tw {
namespace {

using eng::Color4B;

class TutorialScreenshotTest : public DrawingTest<BattleTutorialTest> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    // Frames are drawn only for the shots.
    screen->drawing(false);
  }
  // Draws a frame and saves it; the pixels.
  eng::Image shoot(const std::string& name) {
    screen->drawing(true);
    const eng::Image shot = screen->frame(env);
    EXPECT_TRUE(screen->save(env, name));
    screen->drawing(false);
    return shot;
  }
  static Color4B pixelAt(const eng::Image& f, float x, float y) { return DrawingTest::pixelAt(f, {x, y}); }
  static int brightness(Color4B c) { return c.r + c.g + c.b; }
  void playTo(int n, Play& play) {
    while (step() < n) ASSERT_TRUE(playStep(play)) << "at step " << step();
  }
};

TEST_F(TutorialScreenshotTest, TheOverlayIsDrawnOverTheTutorialBattleAtItsSteps) {
  srand48(7);
  open();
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

// The map tutorial over the (bare) map at the game-mode button step, and the farm tutorial's
// transparent overlay with its caption up at 620 over the farm.
TEST_F(TutorialScreenshotTest, TheMapTutorialsAreDrawnOverTheMap) {
  MapScene* map = MapScene::getInstance();
  // A light ground in place of the map's art, so that the dimming shows.
  map->addChild(eng::ColorLayer::create(Color4B(200, 220, 190, 255)), -1);
  env.runRoot(map);
  map->onTutorial2();
  env.stepFrames(1);
  StageTutorialLayer* stage = nullptr;
  for (eng::Node* child : map->children())
    if (auto* layer = dynamic_cast<StageTutorialLayer*>(child)) stage = layer;
  ASSERT_NE(stage, nullptr);
  env.tap(centreOf(stage->getNextButton()));
  env.stepSeconds(0.3);
  const eng::Image shot = shoot("tutorial_map_step05.png");
  // Dimmed all over but the hole round the game-mode button at x 330.
  EXPECT_LT(brightness(pixelAt(shot, 100, 700)), brightness(pixelAt(shot, 395, 930)));
  while (stage->getStep() < StageTutorialLayer::kLastStep - 1) {
    env.stepFrames(1);
    env.tap(centreOf(stage->getNextButton()));
  }
  env.tap(centreOf(stage->getNextButton()));
  env.stepFrames(1);

  MapUiLayer::sharedMapUiLayer()->onPlant(nullptr);
  env.stepSeconds(0.6);
  shoot("tutorial_farm_step00.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

}  // namespace
}  // namespace tw
