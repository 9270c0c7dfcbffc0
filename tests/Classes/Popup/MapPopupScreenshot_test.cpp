// The popups of the world map opened as the map opens them (its buttons' handlers, its arrival
// checks) and drawn headless over the map with the shipped placeholder art, on the 640 x 960
// design and on a taller screen; the pictures go to the build folder's "screens" folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Classes/support/host_activity.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Popup/BookPopup.h"
#include "Popup/ChallengeReadyPopup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/HeartPopup.h"
#include "Popup/InfinityRewardPop.h"
#include "Popup/KeyPopup.h"
#include "Popup/MonsterRewardPop.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/object_array.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/scene.h"
#include "eng/testkit/headless_screen.h"
#include "eng/texture_cache.h"
#include "support/drawing_test.h"
#include "support/engine_test.h"

namespace tw {
namespace {

template <class Height>
class MapPopupScreenshotTest : public DrawingTest<EngineTest, 640, Height::value> {
 protected:
  void SetUp() override {
    DrawingTest<EngineTest, 640, Height::value>::SetUp();
    if (this->IsSkipped()) return;
    this->env.useProjectResources();
    ui::installActivity({{"showAd", "()V"}, {"hideAd", "()V"}});
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    UserData* user = UserData::getInstance();
    user->setisStory(true);
    user->setisTutorial(true);
    for (int i = 0; i < 12; ++i) {
      user->setStageClear(i, true);
      user->setStageGrade(i, 1 + i % 3);
      user->setStageScore(i, 1000 * (i + 1));
      user->setLastStage(i);
    }
    user->setcoin(12345);
    for (int n = 1; n <= 9; ++n) user->setKillMonster(n, 7 * n);
    std::filesystem::create_directories(TW_SCREENS_DIR);
  }
  void TearDown() override {
    eng::HttpClient::resetInstance();
    DrawingTest<EngineTest, 640, Height::value>::TearDown();
  }
  // Frames, undrawn (only the pictures are drawn).
  void step(int frames) {
    this->screen->drawing(false);
    for (int i = 0; i < frames; ++i) {
      eng::TextureCache::instance().waitForAsyncLoads();
      this->env.stepFrames(1);
    }
  }
  // Through the loading scene to the map, until the fade has ended; its interface layer.
  MapUiLayer* arrive() {
    this->env.runScene(LoadingScene::scene(LoadingScene::kTargetMap, 0, 0));
    for (int i = 0; i < 600 && !MapScene::existingInstance(); ++i) step(1);
    for (int i = 0; i < 600 && eng::Director::instance().runningScene()->isTransition(); ++i) step(1);
    step(30);
    this->screen->drawing(true);
    bare = this->frame();
    MapScene* map = MapScene::existingInstance();
    return map ? map->getUiLayer() : nullptr;
  }
  // Draws the frame, saves it as name and checks that it was drawn from known frames and, overBare,
  // that a popup covers the map.
  void save(const std::string& name, bool overBare = true) {
    this->screen->drawing(true);
    const eng::Image shot = this->frame();
    EXPECT_TRUE(this->screen->view()->savePng(std::string(TW_SCREENS_DIR) + "/map-popup-" + name + "-" +
                                              std::to_string(Height::value) + ".png"));
    // The popup covers a good part of the map as it was drawn on arrival.
    std::size_t changed = 0, seen = 0;
    for (int y = 0; y < shot.height; y += 5)
      for (int x = 0; x < shot.width; x += 5, ++seen) changed += std::memcmp(shot.at(x, y), bare.at(x, y), 3) != 0;
    if (overBare) {
      EXPECT_GT(changed, seen / 4) << name;
    }
    EXPECT_EQ(this->env.logCount("no sprite frame named"), 0) << name;
  }

  eng::Image bare;  // the map drawn on arrival, before any popup opened
};

using Heights = ::testing::Types<std::integral_constant<int, 960>, std::integral_constant<int, 1136>>;
TYPED_TEST_SUITE(MapPopupScreenshotTest, Heights);

TYPED_TEST(MapPopupScreenshotTest, ThePopupsTheMapOpensOverIt) {
  MapUiLayer* ui = this->arrive();
  ASSERT_NE(ui, nullptr);
  const struct {
    const char* name;
    std::function<LayerPopup*()> open;
  } cases[] = {
      {"stage-ready",
       [&]() -> LayerPopup* {
         ui->onGameReady(5);
         return ui->getReadyPopup();
       }},
      {"key-gate",
       [&]() -> LayerPopup* {
         ui->onKey(0);
         return ui->getKeyPopup();
       }},
      {"heart",
       [&]() -> LayerPopup* {
         ui->onHeart(nullptr);
         return ui->getHeartPopup();
       }},
      {"infinity-ready",
       [&]() -> LayerPopup* {
         ui->onChellenge(nullptr);
         return ui->getChallengePopup();
       }},
      {"book",
       [&]() -> LayerPopup* {
         ui->onBook(nullptr);
         return ui->getBookPopup();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPopup* popup = c.open();
    ASSERT_NE(popup, nullptr);
    this->step(40);
    EXPECT_TRUE(popup->isShown());
    this->save(c.name);
    popup->setShow(false, false);
    this->step(10);
  }
}

TYPED_TEST(MapPopupScreenshotTest, TheKillAndWeeklyRewardsOnArrival) {
  UserData* user = UserData::getInstance();
  // Six monsters each passed their first hundred kills in the last battle: six rewards wait.
  for (int n = 1; n <= 6; ++n) user->setKillMonster(n, 100);
  ASSERT_EQ(user->getMonsterKillReward()->count(), 6u);
  MapUiLayer* ui = this->arrive();
  ASSERT_NE(ui, nullptr);
  MonsterRewardPop* kills = ui->getKillRewardPopup();
  ASSERT_NE(kills, nullptr);
  this->step(60 * 3);  // every reward counted
  this->save("kill-reward", false);
  kills->onClose(nullptr);
  this->step(120);
  this->bare = this->frame();
  // A Monday of a later week than the one stored, and last week's best infinity score.
  user->setoldWeek(1);
  user->setinfinityScore(1234567);
  std::tm monday{};
  monday.tm_yday = 43;
  monday.tm_wday = 1;
  ui->checkInfinityReward(monday);
  InfinityRewardPop* weekly = ui->getWeeklyRewardPopup();
  ASSERT_NE(weekly, nullptr);
  this->step(40);
  this->save("weekly-reward");
}

}  // namespace
}  // namespace tw
