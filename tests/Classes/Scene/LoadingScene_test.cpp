/*
 * Drives the loading screen from request to hand-over and checks which scene takes its place. A
 * test picks a target, an option and a value, steps frames while the screen waits, counts its
 * loads and leaves, then inspects the scene that arrived. Most tests first call returningPlayer(),
 * because while the story is unseen other targets are turned into the story. Progress is read from
 * two counters, loads finished and loads expected, and the hand-over follows about a second after
 * the last load.
 */
#include "Scene/LoadingScene.h"

#include <gtest/gtest.h>

#include <string>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Popup/HeartPopup.h"
#include "Scene/LoginScene.h"
#include "Scene/LogoScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapScrollLayer.h"
#include "Scene/MapUiLayer.h"
#include "Scene/StoryScene.h"
#include "Tutorial/StageTutorialLayer.h"
#include "Tutorial/TutorialScene.h"
#include "eng/file_utils.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"
#include "eng/text_label.h"
#include "scene_fixture.h"

namespace tw {
namespace {

// Adds known tip texts and two helpers to the shared scene fixture: one to show the screen, one to
// run it out.
class LoadingSceneTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    // Entry 0 is the text for restored data. Entries 1 to 5 share the prefix "tip ", so a test can
    // recognise a tip whichever one the screen picks.
    ui::writeStrings(
        env,
        {{0, "Your data is back"}, {1, "tip one"}, {2, "tip two"}, {3, "tip three"}, {4, "tip four"}, {5, "tip five"}});
  }
  // Shows the loading screen for (next, option, value) and returns it.
  LoadingScene* start(int next, int option = 0, int value = 0) {
    env.runScene(LoadingScene::scene(next, option, value));
    // Null if a loading screen is not what is shown, so callers that depend on it check the
    // pointer first.
    return shown<LoadingScene>();
  }
  // Frames until the screen is no longer shown.
  int framesUntilGone() {
    // Steps the engine as well as counting, so callers rely on it to reach the next scene, not
    // just for the number.
    return framesUntil([] { return shown<LoadingScene>() == nullptr; });
  }
};

// returningPlayer() is left out on purpose: the story is still unseen, which is what triggers the
// change of target.
TEST_F(LoadingSceneTest, WhileTheStoryIsUnseenEveryTargetButTheLogInBecomesTheStory) {
  const struct {
    int next;
    int shownTarget;
  } cases[] = {{100, 600}, {300, 600}, {400, 600}, {500, 600}, {600, 600}, {700, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    // Log counts add up over time, so the log is emptied for each case to make the expected 0 or 1
    // refer to this screen alone.
    env.clearLog();
    LoadingScene* screen = start(c.next, LoadingScene::kOptionStageBattle);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTarget(), c.shownTarget);
    // Target 600 already is the story, yet it logs the line once like the redirected ones; just
    // the log-in logs nothing.
    EXPECT_EQ(env.logCount("sdfsafasdfdf"), c.next != LoadingScene::kTargetLogin ? 1 : 0);
  }
  // The option has no effect on the story; 1000 still gives the loading screen entry 0.
  LoadingScene* screen = start(LoadingScene::kTargetMap, LoadingScene::kOptionRestoredTip);
  EXPECT_EQ(screen->getTipLabel()->text(), "Your data is back");
  ASSERT_LT(framesUntilGone(), 200);
  EXPECT_NE(shown<StoryScene>(), nullptr);
  // The map was asked for but must not have been built at all, not merely left hidden.
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
}

TEST_F(LoadingSceneTest, TheScreenShowsATipThePigAndHidesTheBanner) {
  returningPlayer();
  LoadingScene* screen = start(LoadingScene::kTargetLogin);
  const std::string tip = screen->getTipLabel()->text();
  EXPECT_TRUE(tip.starts_with("tip ")) << tip;
  EXPECT_EQ(eng::testkit::hostCalls("hideAd"), 1);
  eng::Sprite* pig = screen->getPig();
  ASSERT_NE(pig, nullptr);
  EXPECT_EQ(pig->frameName(), "loading_pig_001.png");
  // In 0.3 seconds the animation has moved on from its first picture to its third.
  env.stepSeconds(0.3);
  EXPECT_EQ(pig->frameName(), "loading_pig_003.png");
  // The back key asks the host for nothing here.
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 0);
}

// The steps add up to 0.45, 0.55, 1.45 and 1.55 seconds. The count turns to 1 between the first
// two, around 0.5, and the new scene arrives between the last two, around 1.5.
TEST_F(LoadingSceneTest, TargetsLoadedAtOnceHandOverOneSecondAfterTheHalfSecondWait) {
  returningPlayer();
  const struct {
    int next;
    std::function<bool()> arrived;
  } cases[] = {
      {100, [] { return shown<LogoScene>() != nullptr; }},
      {600, [] { return shown<StoryScene>() != nullptr; }},
      {700, [] { return shown<LoginScene>() != nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    LoadingScene* screen = start(c.next);
    env.stepSeconds(0.45);
    EXPECT_EQ(screen->getLoaded(), 0);
    env.stepSeconds(0.1);
    EXPECT_EQ(screen->getLoaded(), 1);
    // Nothing is expected to load, so the total stays 0 while the finished count still becomes 1;
    // that one count is what starts the hand-over.
    EXPECT_EQ(screen->getTotal(), 0);
    env.stepSeconds(0.9);
    EXPECT_FALSE(c.arrived());
    env.stepSeconds(0.1);
    EXPECT_TRUE(c.arrived());
  }
}

TEST_F(LoadingSceneTest, TheTutorialTargetCountsTwelveLoadsAndHandsOverOnceAfterTheLast) {
  returningPlayer();
  LoadingScene* screen = start(LoadingScene::kTargetTutorial);
  EXPECT_LT(framesUntil([screen] { return screen->getLoaded() == 12; }, 120), 40);
  EXPECT_EQ(screen->getTotal(), 12);
  EXPECT_TRUE(eng::SpriteFrameCache::instance().isSheetLoaded("Game/play_stage_01.plist"));
  env.stepSeconds(1.1);
  EXPECT_NE(shown<TutorialScene>(), nullptr);
  // The old pointer is compared but not followed, since its screen has been replaced by now. What
  // matters is that no loading screen is registered as current.
  EXPECT_TRUE(screen == nullptr || LoadingScene::current() == nullptr);
}

// A failure has to count like a success, or the total of 11 would not be reached and the player
// would be stuck on this screen.
TEST_F(LoadingSceneTest, AFailedLoadCountsOnceAndItsSheetIsSkipped) {
  returningPlayer();
  // A resource root of its own: none of the map's textures is there.
  eng::FileUtils::instance().setSearchPaths({});
  LoadingScene* screen = start(LoadingScene::kTargetMap);
  EXPECT_LT(framesUntil([screen] { return screen->getLoaded() == 11; }, 120), 120);
  // One message per failed texture, matching the 11 loads counted above.
  EXPECT_EQ(env.logCount("did not load; sheet"), 11);
  EXPECT_LT(framesUntilGone(), 120);
  EXPECT_NE(shown<MapScene>(), nullptr);
}

// Two screens are created before a frame runs, and the one for the map is replaced before it is
// shown. Loads have to be counted by the battle screen, and the map must not be built.
TEST_F(LoadingSceneTest, OfTwoScreensRequestedInOneFrameTheShownOneGetsItsLoadsAndHandsOverOnce) {
  returningPlayer();
  env.runScene(LoadingScene::scene(LoadingScene::kTargetLogin, 0, 0));
  // A tap that leaves and the log-in poll in one frame: two screens, the later one wins.
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, 0, 0));
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetBattle, 1, 0));
  // Set before the frame that performs the switch, so the stage is known by the time the battle is
  // built.
  DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(1);
  env.stepFrames(1);
  LoadingScene* screen = shown<LoadingScene>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getTarget(), LoadingScene::kTargetBattle);
  // Creating a screen is not enough to make it current; the registered one has to be the one
  // shown.
  EXPECT_EQ(LoadingScene::current(), screen);
  EXPECT_LT(framesUntil([screen] { return screen->getLoaded() == 11; }, 120), 120);
  EXPECT_LT(framesUntilGone(), 120);
  GameScene* game = shown<GameScene>();
  ASSERT_NE(game, nullptr);
  EXPECT_NE(game->getBattleLayer(), nullptr);
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
}

// Covers loads still under way when their screen is replaced: the late results must not be
// credited to the screen that follows.
TEST_F(LoadingSceneTest, ALoadThatFinishesAfterItsScreenIsGoneReachesNoScreen) {
  returningPlayer();
  LoadingScene* screen = start(LoadingScene::kTargetMap);
  // Half a second is just enough for the map's 11 loads to be requested.
  env.stepSeconds(0.5);
  EXPECT_EQ(screen->getTotal(), 11);
  // The screen goes before its loads are handed over.
  env.runScene(LoadingScene::scene(LoadingScene::kTargetLogin, 0, 0));
  LoadingScene* next = shown<LoadingScene>();
  ASSERT_NE(next, nullptr);
  // Lets the pending loads finish, then gives their results one frame to be delivered.
  eng::TextureCache::instance().waitForAsyncLoads();
  env.stepFrames(1);
  // The log-in screen's own count comes only after its half-second wait, so anything but 0 here
  // would stem from the old screen's loads.
  EXPECT_EQ(next->getLoaded(), 0);
  EXPECT_LT(framesUntilGone(), 120);
  EXPECT_NE(shown<LoginScene>(), nullptr);
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
}

// Each row pairs an option with the one effect to look for on the map. The value matters for the
// ready stage, where 12 must come back as 12; without a ready stage the map reports -1. The second
// half of the tutorial starts at step 4 instead of 0.
TEST_F(LoadingSceneTest, TheMapOptionsActOnArrival) {
  returningPlayer();
  const struct {
    int option;
    int value;
    std::function<void(MapScene*)> check;
  } cases[] = {
      {LoadingScene::kOptionMapNoReady, 0,
       [](MapScene* map) { EXPECT_EQ(map->getScrollLayer()->getNextReadyStage(), -1); }},
      {LoadingScene::kOptionMapReadyStage, 12,
       [](MapScene* map) { EXPECT_EQ(map->getScrollLayer()->getNextReadyStage(), 12); }},
      {LoadingScene::kOptionMapTutorialAfterStory, 0,
       [](MapScene* map) { EXPECT_EQ(map->getStageTutorial()->getStep(), 0); }},
      {LoadingScene::kOptionMapTutorial, 0, [](MapScene* map) { EXPECT_EQ(map->getStageTutorial()->getStep(), 0); }},
      {LoadingScene::kOptionMapTutorialSecondHalf, 0,
       [](MapScene* map) { EXPECT_EQ(map->getStageTutorial()->getStep(), 4); }},
      {LoadingScene::kOptionMapHeartPopup, 0,
       [](MapScene* map) { EXPECT_TRUE(map->getUiLayer()->getHeartPopup()->isShown()); }},
      {LoadingScene::kOptionMapInfinityPopup, 0,
       [](MapScene* map) { EXPECT_NE(map->getUiLayer()->getChallengePopup(), nullptr); }},
      {LoadingScene::kOptionMapEventPopup, 0,
       [](MapScene* map) {
         // This option is checked by what stays away: neither the tutorial nor one of the other
         // two popups may have been created.
         EXPECT_EQ(map->getStageTutorial(), nullptr);
         EXPECT_EQ(map->getUiLayer()->getHeartPopup(), nullptr);
         EXPECT_EQ(map->getUiLayer()->getChallengePopup(), nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    start(LoadingScene::kTargetMap, c.option, c.value);
    ASSERT_LT(framesUntilGone(), 200);
    MapScene* map = shown<MapScene>();
    // The checks follow the map pointer, so a missing map has to end the test here.
    ASSERT_NE(map, nullptr);
    c.check(map);
  }
}

TEST_F(LoadingSceneTest, TheBattleOptionsStartAStageOrAnInfinityBattle) {
  returningPlayer();
  // Written before either battle starts: one period, with monster number 5 and a count of 2.
  env.writeResource("Data/data_infinity.json",
                    R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
  for (int option : {LoadingScene::kOptionStageBattle, LoadingScene::kOptionInfinityBattle}) {
    SCOPED_TRACE(option);
    // Set again on each pass, so both battles start from the same stage number and differ in the
    // option alone.
    DataGameSetup::sharedDataGameSetup()->setSTAGE_NUMBER(3);
    start(LoadingScene::kTargetBattle, option);
    ASSERT_LT(framesUntilGone(), 200);
    GameScene* game = shown<GameScene>();
    ASSERT_NE(game, nullptr);
    // Tests both directions: infinite mode must be on for the infinity option and off for the
    // stage option.
    EXPECT_EQ(game->getInfiniteMode(), option == LoadingScene::kOptionInfinityBattle);
    EXPECT_NE(game->getBattleLayer(), nullptr);
  }
}

}  // namespace
}  // namespace tw
