// The farm screen and its pot upgrade, seed and reward popups drawn headless from the shipped
// sheets: each is saved as a PNG under the build folder and must show its panel.
#include <functional>
#include <string>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantPopup.h"
#include "Popup/PlantPotPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "eng/layer.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/headless_screen.h"
#include "support/drawing_test.h"

namespace tw {
namespace {

class FarmScreenshotTest : public DrawingTest<PopupTest> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.removeAll();
    for (int i = 1; i <= 6; ++i) cache.addSpriteFramesWithFile("Map/map_ui_0" + std::to_string(i) + ".pv.plist");
    root->addChild(eng::ColorLayer::create(eng::Color4B(40, 90, 60, 255)), -1);
    user()->setisTutorialPlant(true);
  }
};

TEST_F(FarmScreenshotTest, TheFarmAndEachOfItsPopupsAreDrawnWithTheirPanels) {
  UserData* u = user();
  // Pot 1 growing at level 3, pot 2 ripe at level 5, pot 3 withered at level 2.
  u->setplant1(3), u->setplant1Seed(1), u->setplant1Time(30000);
  u->setplant2(5), u->setplant2Seed(2), u->setplant2DieTime(9000);
  u->setplant3(2), u->setplant3Seed(1);
  PlantPopup* farm = PlantPopup::create();
  root->addChild(farm, 10);
  farm->setShow(true);
  env.stepSeconds(0.5);
  const struct {
    const char* name;
    std::function<void()> open;
    eng::Vec2 point;  // a point of the panel shown
  } cases[] = {
      {"farm", [] {}, {60, 700}},
      {"farm_pot_upgrade",
       [&] {
         farm->getPotPopup()->setTag(1);
         farm->getPotPopup()->setPotNum(3);
         farm->getPotPopup()->setShow(true);
       },
       {70, 600}},
      {"farm_seed",
       [&] {
         farm->getPotPopup()->setShow(false);
         env.stepSeconds(0.5);
         farm->getSeedPopup()->setShow(true);
       },
       {70, 600}},
      {"farm_reward",
       [&] {
         farm->getSeedPopup()->setShow(false);
         env.stepSeconds(0.5);
         farm->getRewardPopup()->setItemNum(2);
         farm->getRewardPopup()->setShow(true);
         env.stepSeconds(2.5);
       },
       {200, 360}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    env.stepSeconds(0.5);
    const eng::Image image = screen->frame(env);
    EXPECT_TRUE(screen->save(env, std::string(c.name) + ".png"));
    // The panel is drawn there, not the map's ground under the popup's dimming.
    const eng::Color4B got = eng::testkit::HeadlessScreen::pixelAt(image, c.point);
    EXPECT_FALSE(eng::testkit::HeadlessScreen::near(got, {20, 44, 29, 255}, 6))
        << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

}  // namespace
}  // namespace tw
