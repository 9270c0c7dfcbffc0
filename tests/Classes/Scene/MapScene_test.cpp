/*
 * Opens the map and checks its layers, the popup and overlays it makes on demand, and what
 * entering and leaving do to the music, the host's banner and the shared instances. open() runs
 * MapScene::getInstance() as the root and returns existingInstance(), which is null again once
 * another scene has replaced the map. A test that needs a second visit therefore runs an empty
 * scene first. Backup and restore results are read from the message label inside the network
 * popup.
 */
#include "Scene/MapScene.h"

#include <gtest/gtest.h>

#include "Popup/NetworkPopup.h"
#include "Scene/MapScrollLayer.h"
#include "Scene/MapUiLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "UI/WarningPopup.h"
#include "eng/audio.h"
#include "eng/text_label.h"
#include "scene_fixture.h"

namespace tw {
namespace {

class MapSceneTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    // The texts expected for success (153) and failure (187), written before the map is opened.
    ui::writeStrings(env, {{153, "Saved"}, {187, "It did not work"}});
    returningPlayer();
  }
  MapScene* open() {
    env.runRoot(MapScene::getInstance());
    return MapScene::existingInstance();
  }
  // Needs the network popup to exist already: it is null until a restore or backup has made it.
  static std::string message(MapScene* map) {
    return map->getNetworkPopup()->getMessageDialog()->getMessageLabel()->text();
  }
};

TEST_F(MapSceneTest, TheMapStacksItsLayersUnderAWhiteTaggedRoot) {
  MapScene* map = open();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->tag(), MapScene::kTag);
  EXPECT_EQ(map->color(), eng::Color3B(255, 255, 255));
  ASSERT_NE(map->getScrollLayer(), nullptr);
  ASSERT_NE(map->getUiLayer(), nullptr);
  EXPECT_EQ(map->getScrollLayer()->parent(), map);
  EXPECT_EQ(map->getScrollLayer()->zOrder(), MapScene::kZScroll);
  EXPECT_EQ(map->getUiLayer()->parent(), map);
  EXPECT_EQ(map->getUiLayer()->zOrder(), MapScene::kZInterface);
  EXPECT_EQ(map->getNetworkPopup(), nullptr);
  EXPECT_EQ(eng::testkit::hostCalls("showAd"), 1);
}

TEST_F(MapSceneTest, ARestoreThatFailsFirstMakesThePopupAndLaterBackupsReuseIt) {
  MapScene* map = open();
  map->onRestore(false);
  NetworkPopup* popup = map->getNetworkPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->parent(), map);
  EXPECT_EQ(popup->zOrder(), MapScene::kZNetwork);
  EXPECT_EQ(message(map), "It did not work");

  // Success comes first because the failed restore left the failure text, so each pass has to
  // change the message.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    map->onBackup();
    EXPECT_EQ(map->getNetworkPopup(), popup);
    EXPECT_TRUE(popup->isShown());
    map->onEndBackup(ok);
    EXPECT_EQ(map->getNetworkPopup(), popup);
    EXPECT_EQ(message(map), ok ? "Saved" : "It did not work");
  }
  int popups = 0;
  // Counts the popups among the map's children, since a second one could hang there while the
  // getter still returned the first.
  for (eng::Node* child : map->children()) popups += dynamic_cast<NetworkPopup*>(child) != nullptr;
  EXPECT_EQ(popups, 1);
}

TEST_F(MapSceneTest, EachTutorialCallAddsItsOwnOverlay) {
  MapScene* map = open();
  map->onTutorial();
  StageTutorialLayer* first = map->getStageTutorial();
  map->onTutorial();
  StageTutorialLayer* second = map->getStageTutorial();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The getter gives the newest overlay, but the first stays attached at the same z order.
  for (StageTutorialLayer* overlay : {first, second}) {
    EXPECT_EQ(overlay->parent(), map);
    EXPECT_EQ(overlay->zOrder(), MapScene::kZTutorial);
  }
}

TEST_F(MapSceneTest, EnteringTheMapStopsWhatPlayedAndStartsItsMusicOnlyWhenTheSettingIsOn) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    UserData::getInstance()->setisSettingBackgroundSound(music);
    // Gives the map some music to stop; clearing the record next leaves only the calls made by
    // entering.
    eng::Audio::instance().playMusic("Sound/game_story_001.mp3", true);
    eng::testkit::audio().clear();
    open();
    EXPECT_EQ(eng::testkit::audioCalls("stopMusic"), 1);
    EXPECT_EQ(eng::testkit::audioCalls("stopAllEffects"), 1);
    EXPECT_EQ(eng::testkit::audioCalls("playMusic Sound/game_bgm_all_001.mp3"), music ? 1 : 0);
    // Without leaving, the second pass would not enter a new map.
    env.runScene(eng::Scene::create());  // leave the map
  }
}

TEST_F(MapSceneTest, EachVisitBuildsANewMapAndInterfaceAndTheBannerFollowsTheMap) {
  ASSERT_NE(open(), nullptr);
  env.runScene(eng::Scene::create());
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
  EXPECT_EQ(MapUiLayer::existingInstance(), nullptr);
  EXPECT_EQ(eng::testkit::hostCalls("hideAd"), 1);

  MapScene* second = open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(MapScene::existingInstance(), second);
  ASSERT_NE(second->getUiLayer(), nullptr);
  EXPECT_EQ(MapUiLayer::existingInstance(), second->getUiLayer());
  // Host calls add up over the test: one showAd for each of the two visits.
  EXPECT_EQ(eng::testkit::hostCalls("showAd"), 2);
}

}  // namespace
}  // namespace tw
