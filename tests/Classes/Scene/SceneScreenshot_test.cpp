// The scenes drawn headless with the shipped placeholder art, each reached through the loading
// scene as in play, on the 640 x 960 design and on a taller screen (640 x 1136); the pictures go
// to the build folder's "screens" folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Classes/support/host_activity.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Popup/ShopPopup.h"
#include "Popup/SlotmachinePopup.h"
#include "Popup/StarterPopup.h"
#include "Popup/TermPopup.h"
#include "Scene/LoadingScene.h"
#include "Scene/LoginScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapScrollLayer.h"
#include "Scene/MapUiLayer.h"
#include "Scene/StoryScene.h"
#include "UI/WarningPopup.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/scene.h"
#include "eng/testkit/headless_screen.h"
#include "eng/texture_cache.h"
#include "support/engine_test.h"

namespace tw {
namespace {

// The parameter is the screen height in pixels; the width is fixed at 640. The height also ends
// every picture's name, so the runs do not overwrite each other's files.
class SceneScreenshotTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // The screen comes first because textures need a graphics context. A machine that offers none
    // skips the tests and does not fail them.
    screen = std::make_unique<eng::testkit::HeadlessScreen>(640, GetParam());
    if (!screen->ok()) GTEST_SKIP() << "no headless EGL context here";
    env.useProjectResources();
    ui::installActivity({{"showAd", "()V"}, {"hideAd", "()V"}});
    // Requests are pointed at the local machine, so the pictures do not depend on a game server's
    // answers.
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    UserData* user = UserData::getInstance();
    // Marks story and tutorial as done, so that neither stands in front of the screens to be
    // drawn.
    user->setisStory(true);
    user->setisTutorial(true);
    std::filesystem::create_directories(TW_SCREENS_DIR);
  }
  void TearDown() override {
    eng::HttpClient::resetInstance();
    screen.reset();
  }
  // Textures load in the background. Waiting for them before every frame keeps the pictures the
  // same on slow and fast machines.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      eng::TextureCache::instance().waitForAsyncLoads();
      env.stepFrames(1);
    }
  }
  // Through the loading scene to target, until the fade has ended.
  void go(int target) {
    env.runScene(LoadingScene::scene(target, 0, 0));
    // The limit of 600 frames turns a scene that never arrives into a failure and not an endless
    // loop. The ASSERT after it ends go() alone; the calling test carries on.
    for (int i = 0; i < 600 && !arrived(); ++i) step();
    ASSERT_TRUE(arrived());
    step(30);
  }
  // True once a scene other than the loading scene runs without a transition around it. The order
  // of the conditions matters: front() may be called only when there are children.
  static bool arrived() {
    eng::Scene* s = eng::Director::instance().runningScene();
    return s && !s->isTransition() && !s->children().empty() && !dynamic_cast<LoadingScene*>(s->children().front());
  }
  // Saves the frame as name at this height and checks that it holds a picture.
  eng::Image save(const std::string& name) {
    // Draws one more frame, so that changes made just before the call are in the picture.
    step();
    eng::Image shot = screen->view()->readPixels();
    const std::string file = std::string(TW_SCREENS_DIR) + "/" + name + "-" + std::to_string(GetParam()) + ".png";
    EXPECT_TRUE(screen->view()->savePng(file));
    // When this variable is set, a second copy goes to the folder it names, which must already
    // exist for the save to succeed.
    if (const char* dir = std::getenv("TW_SCREENSHOT_DIR")) {
      EXPECT_TRUE(screen->view()->savePng(std::string(dir) + "/" + name + "-" + std::to_string(GetParam()) + ".png"));
    }
    // Every fifth pixel in both directions is sampled, 128 x 192 on the 960-high screen. A blank
    // frame yields a single colour, and at least nine are asked for.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 5)
      for (int x = 0; x < shot.width; x += 5) {
        const std::uint8_t* p = shot.at(x, y);
        colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
      }
    EXPECT_GT(colours.size(), 8u) << name;
    EXPECT_EQ(env.logCount("no sprite frame named"), 0) << name;
    EXPECT_EQ(env.logCount("OpenGL error"), 0) << name;
    return shot;
  }
  // Rows of the map above the banner where the map scene's own white shows: a band is missing.
  static int uncoveredRows(const eng::Image& shot) {
    int rows = 0;
    for (int y = 0; y < shot.height - 100; ++y) {
      bool white = true;
      for (int x = 0; x < shot.width && white; x += 16) {
        const std::uint8_t* p = shot.at(x, y);
        white = p[0] == 255 && p[1] == 255 && p[2] == 255;
      }
      rows += white;
    }
    return rows;
  }

  std::unique_ptr<eng::testkit::HeadlessScreen> screen;
};

TEST_P(SceneScreenshotTest, TheLoadingLogInAndStoryScreens) {
  // The loading scene is started directly here, because go() returns only after it has gone.
  env.runScene(LoadingScene::scene(LoadingScene::kTargetLogin, 0, 0));
  step(20);
  save("loading");
  go(LoadingScene::kTargetLogin);
  ASSERT_NE(dynamic_cast<LoginScene*>(eng::Director::instance().runningScene()->children().front()), nullptr);
  save("login");
  go(LoadingScene::kTargetStory);
  step(40);
  save("story");
}

TEST_P(SceneScreenshotTest, TheMapItsGateAndFogItsSettingsAndItsTop) {
  UserData* user = UserData::getInstance();
  for (int i = 0; i < 20; ++i) {
    user->setStageClear(i, true);
    // Grades run 1, 2, 3, 1 and so on, so one picture shows buttons with different numbers of
    // stars. Twenty clears bring the player to the first gate with its key still missing.
    user->setStageGrade(i, 1 + i % 3);
    user->setLastStage(i);
  }
  user->setcoin(12345);
  go(LoadingScene::kTargetMap);
  MapScene* map = MapScene::existingInstance();
  ASSERT_NE(map, nullptr);
  MapScrollLayer* layer = map->getScrollLayer();
  const eng::Image gate = save("map-gate");
  EXPECT_EQ(uncoveredRows(gate), 0);
  map->getUiLayer()->onSetup(nullptr);
  step(30);
  save("map-settings");
  // Every gate open (no fog): at the bottom of the map, at band boundaries and at the top every row
  // shows a band.
  for (int k = 0; k < MapScrollLayer::kGates; ++k) user->setKeyCount(k, 1);
  // The map is loaded again because it is built from the stored keys. The old map and layer are
  // gone afterwards, so both pointers have to be fetched anew.
  go(LoadingScene::kTargetMap);
  map = MapScene::existingInstance();
  ASSERT_NE(map, nullptr);
  layer = map->getScrollLayer();
  const float h = static_cast<float>(GetParam());
  // The last offset depends on the screen: the map's top edge meets the screen's top at its height
  // minus the map's height. The sign is turned for the file name, so -2050 is saved as
  // "map-at-2050".
  for (float offset : {0.0f, -2050.0f, -6900.0f, h - MapScrollLayer::kMapHeight}) {
    SCOPED_TRACE(offset);
    layer->setContentOffset(eng::Vec2(0, offset));
    const eng::Image shot = save("map-at-" + std::to_string(static_cast<int>(-offset)));
    EXPECT_EQ(uncoveredRows(shot), 0);
  }
}

TEST_P(SceneScreenshotTest, TheShopsTabsAndTheShopsOtherPopupsOverTheMap) {
  UserData* user = UserData::getInstance();
  user->setcoin(123456);
  user->setitem1(3);
  user->setitem5(12);
  // Gives the seven fences the levels 1, 2, 3, 4, 5, 6 and 1.
  for (int fence = 0; fence < 7; ++fence) user->setWallLevel(fence, 1 + fence % 6);
  go(LoadingScene::kTargetMap);
  MapUiLayer* ui = MapScene::existingInstance()->getUiLayer();
  ui->onShop(nullptr);
  ShopPopup* shop = ui->getShopPopup();
  ASSERT_NE(shop, nullptr);
  step(30);
  shop->setFenceSelect(2);
  save("shop-fences");
  shop->setFenceSelect(5);
  save("shop-fences-top");
  shop->setShowKind(ShopPopup::kItemTab);
  save("shop-items");
  shop->setShowKind(ShopPopup::kCoinTab);
  save("shop-coins");
  shop->onCoin2(nullptr);
  step(30);
  save("shop-coin-question");
  // The question and the shop are both closed, and given 30 frames to go, or they would still be
  // in the pictures of the popups that follow.
  shop->getMessageDialog()->setShow(false, false);
  shop->setShow(false);
  step(30);
  // The popups that nothing opens, each over the map in turn.
  const std::pair<const char*, LayerPopup* (*)()> others[] = {
      {"slot-machine", []() -> LayerPopup* { return SlotmachinePopup::create(); }},
      {"starter-pack", []() -> LayerPopup* { return StarterPopup::create(); }},
      {"terms", []() -> LayerPopup* { return TermPopup::create(); }}};
  for (const auto& [name, make] : others) {
    // Each popup is created just before its turn and removed after its picture, so no two overlap.
    LayerPopup* popup = make();
    ui->addChild(popup, MapUiLayer::kZShop);
    popup->setShow(true, true);
    step(30);
    save(name);
    popup->removeFromParent();
  }
}

// The popups the map opens, each over the map as the player sees it (on the design height).
TEST_P(SceneScreenshotTest, ThePopupsTheMapOpensAreDrawnOverIt) {
  if (GetParam() != 960) GTEST_SKIP() << "drawn on the design height only";
  UserData* user = UserData::getInstance();
  for (int i = 0; i < 12; ++i) {
    user->setStageClear(i, true);
    user->setStageGrade(i, 1 + i % 3);
    user->setLastStage(i);
  }
  user->setisTutorialPlant(true);
  const struct {
    const char* name;
    std::function<void(MapUiLayer*)> open;
  } popups[] = {
      {"map-popup-ready", [](MapUiLayer* ui) { ui->onGameReady(3); }},
      {"map-popup-hearts", [](MapUiLayer* ui) { ui->showHeartPopup(); }},
      {"map-popup-key", [](MapUiLayer* ui) { ui->onKey(0); }},
      {"map-popup-infinity", [](MapUiLayer* ui) { ui->showInfinityPopup(); }},
      {"map-popup-book", [](MapUiLayer* ui) { ui->onBook(nullptr); }},
      {"map-popup-farm", [](MapUiLayer* ui) { ui->onPlant(nullptr); }},
  };
  for (const auto& p : popups) {
    SCOPED_TRACE(p.name);
    // A fresh map for every popup keeps the previous one out of the picture. The 40 frames after
    // opening give its entrance time to finish.
    go(LoadingScene::kTargetMap);
    MapScene* map = MapScene::existingInstance();
    ASSERT_NE(map, nullptr);
    p.open(map->getUiLayer());
    step(40);
    save(p.name);
  }
}

// Runs every test at both heights; the one for the popups opened by the map skips 1136 itself.
INSTANTIATE_TEST_SUITE_P(Screens, SceneScreenshotTest, ::testing::Values(960, 1136));

}  // namespace
}  // namespace tw
