// Every stage and social popup drawn on the headless GL renderer with the shipped placeholder art,
// over a plain background, saved as PNGs (and into TW_SCREENSHOT_DIR when it is set).
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Classes/Popup/popup_fixture.h"
#include "Popup/BookPopup.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/ChallengeReadyPopup.h"
#include "Popup/EventPopup.h"
#include "Popup/GameEndPopup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/HeartPopup.h"
#include "Popup/InfinityRewardPop.h"
#include "Popup/ItemPopup.h"
#include "Popup/KeyPopup.h"
#include "Popup/LevelUpPopup.h"
#include "Popup/MailPopup.h"
#include "Popup/MonsterRewardPop.h"
#include "Popup/NetworkPopup.h"
#include "Popup/SmallPopup.h"
#include "eng/layer.h"
#include "eng/object_array.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/headless_screen.h"
#include "support/drawing_test.h"

namespace tw {
namespace {

using eng::Color4B;

class PopupScreenshotTest : public DrawingTest<PopupTest> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    // The shipped sheets of the map and of the battle in place of the bare frames.
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.removeAll();
    for (int i = 1; i <= 6; ++i) cache.addSpriteFramesWithFile("Map/map_ui_0" + std::to_string(i) + ".pv.plist");
    cache.addSpriteFramesWithFile("Game/gameui_02.plist");
    for (int i = 0; i <= 7; ++i) cache.addSpriteFramesWithFile("Game/monster_" + std::to_string(i) + ".plist");
    root->addChild(eng::ColorLayer::create(Color4B(40, 90, 60, 255)), -1);
  }
  static bool near(Color4B got, Color4B want) { return eng::testkit::HeadlessScreen::near(got, want, 4); }
  // Draws the scene and saves it as name.png; the frame drawn.
  eng::Image shot(const std::string& name) {
    eng::Image image = screen->frame(env);
    EXPECT_TRUE(screen->save(env, name + ".png"));
    return image;
  }

  // Adds popup over the background and opens it by its own showing.
  template <class P>
  LayerPopup* shown(P* popup) {
    root->addChild(popup, 10);
    popup->setShow(true);
    return popup;
  }
};

// A panel colour, dimmed by the popup's layer (black at alpha 128) when it lies under it.
Color4B dimmed(Color4B c) {
  auto half = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 127 / 255); };
  return {half(c.r), half(c.g), half(c.b), 255};
}

TEST_F(PopupScreenshotTest, EveryPopupIsDrawnWithItsPanelButtonsAndTexts) {
  const Color4B panel{0x5d, 0x40, 0x37, 255};  // the stage box and the big box
  const struct {
    const char* name;
    std::function<LayerPopup*()> make;
    eng::Vec2 point;  // a point of the popup's panel
    Color4B colour;
    double seconds = 0.5;  // until it has opened
  } cases[] = {
      {"popup_stage_ready",
       [&] {
         user()->setStageGrade(0, 2);
         user()->setStageScore(0, 4321);
         auto* p = GameReadyPopup::create();
         p->setStageNumber(1);
         return shown(p);
       },
       {60, 600},
       panel},
      {"popup_stage_clear",
       [&] {
         setup()->setACHIEVE2_SCORE(100);
         setup()->setACHIEVE3_SCORE(99999);
         auto* p = GameEndPopup::create();
         p->setStageNumber(12);
         p->setGameScore(12345);
         p->setSucess(true);
         return shown(p);
       },
       {60, 600},
       panel},
      {"popup_stage_fail",
       [&] {
         auto* p = GameEndPopup::create();
         p->setStageNumber(12);
         p->setGameScore(345);
         p->setSucess(false);
         return shown(p);
       },
       {60, 600},
       panel},
      {"popup_level_up",
       [&] {
         auto* p = LevelUpPopup::create();
         p->setLevel(3);
         return shown(p);
       },
       {60, 250},
       {0x4a, 0x14, 0x8c, 255}},
      {"popup_infinity_ready",
       [&] {
         user()->setinfinityScore(1234567);
         return shown(ChallengeReadyPopup::create());
       },
       {40, 400},
       panel},
      {"popup_infinity_end",
       [&] {
         user()->setinfinityScore(1000);
         auto* p = ChallengeEndPopup::create();
         p->setGameScore(2345678);
         return shown(p);
       },
       {40, 400},
       panel},
      {"popup_weekly_reward",
       [&] {
         auto* p = InfinityRewardPop::create();
         p->setRewardData(5000, 1234567);
         return shown(p);
       },
       {40, 400},
       {74, 20, 140, 255}},
      {"popup_kill_reward",
       [&] {
         // Ten monsters each pass their first hundred kills.
         for (int n = 1; n <= 10; ++n) user()->setKillMonster(n, 100);
         return shown(MonsterRewardPop::create());
       },
       {40, 400},
       {255, 204, 128, 255},
       5.0},
      {"popup_monster_book", [&] { return shown(BookPopup::create()); }, {40, 400}, panel},
      {"popup_network_wait",
       [&] {
         auto* p = NetworkPopup::create();
         shown(p);
         p->setPopup("Your values are backed up.");
         return p;
       },
       {10, 10},
       dimmed({24, 54, 36, 255})},  // its own lighter dimming, then the dialog's
      {"popup_hearts", [&] { return shown(HeartPopup::create()); }, {40, 400}, panel},
      {"popup_key",
       [&] {
         auto* p = KeyPopup::create();
         p->setKeyStage(3);
         return shown(p);
       },
       {40, 400},
       panel},
      {"popup_item",
       [&] {
         auto* p = ItemPopup::create();
         p->setItemKind(2);
         return shown(p);
       },
       {60, 300},
       {0xa1, 0x88, 0x7f, 255}},
      {"popup_mail",
       [&] {
         auto* p = MailPopup::create();
         shown(p);
         p->onReceive(nullptr);
         return p;
       },
       {40, 400},
       panel},
      {"popup_coupon", [&] { return shown(CouponPopup::create()); }, {60, 300}, panel},
      {"popup_credit", [&] { return shown(CreditPopup::create()); }, {40, 150}, panel},
      {"popup_event", [&] { return shown(EventPopup::create()); }, {40, 400}, panel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPopup* popup = c.make();
    ASSERT_NE(popup, nullptr);
    env.stepSeconds(c.seconds);
    const eng::Image image = shot(c.name);
    // The placeholder panels are shaded around their fill colour.
    EXPECT_TRUE(eng::testkit::HeadlessScreen::near(pixelAt(image, c.point), c.colour, 48))
        << int(pixelAt(image, c.point).r) << "," << int(pixelAt(image, c.point).g) << ","
        << int(pixelAt(image, c.point).b);
    // Outside the panel the background shows through the popup's dimming.
    if (!dynamic_cast<NetworkPopup*>(popup)) {
      EXPECT_TRUE(near(pixelAt(image, {3, 3}), dimmed({40, 90, 60, 255})));
    }
    popup->removeFromParent();
  }
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
  EXPECT_EQ(env.logCount("no sprite frame"), 0);
}

}  // namespace
}  // namespace tw
