/*
 * Checks the layer of buttons, counters and popups that lies over the stage map. Tests prepare the
 * stored user data and the string table, call open() to build the map with its layer, and then tap
 * buttons or call the layer's handlers directly, as a popup or the game server would. Results are
 * read back from labels, user data and the recorded sounds, host calls and web requests. Log-in
 * state and pending rewards must be stored before open(), because the layer looks at them while it
 * is being built.
 */
#include "Scene/MapUiLayer.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <string>

#include "Data/DataGameSetup.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/InfinityRewardPop.h"
#include "Popup/MonsterRewardPop.h"
#include "Popup/NetworkPopup.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapScrollLayer.h"
#include "UI/HeartMenuItemSprite.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/bitmap_label.h"
#include "eng/menu.h"
#include "eng/menu_item_toggle.h"
#include "eng/progress_bar.h"
#include "eng/text_label.h"
#include "scene_fixture.h"

namespace tw {
namespace {

// Counting this sound shows how many presses were accepted.
constexpr const char* kClick = "Sound/game_se_button_001.mp3";

class MapUiLayerTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    // The texts are short stand-alone strings, so the tests can compare whole labels without
    // depending on the shipped wording. Entry 170 keeps one %d and three %s because the mission
    // message fills them in that order.
    ui::writeStrings(env, {{63, "Time mode: a turn every 1.4 seconds"},
                           {64, "Turn mode: a turn a move"},
                           {154, "Restore your backup?"},
                           {170, "Mission %d: time %s, turn %s, key %s"},
                           {187, "It did not work"}});
    returningPlayer();
  }
  MapUiLayer* open() {
    env.runRoot(MapScene::getInstance());
    map = MapScene::existingInstance();
    ui = map->getUiLayer();
    return ui;
  }
  // A local time: day of the year and weekday (0 Sunday).
  static std::tm day(int yday, int wday) {
    // Only the two fields the weekly check is tested on are set; the rest stay zero. Handing in
    // the date keeps these tests independent of the day they run on.
    std::tm t{};
    t.tm_yday = yday;
    t.tm_wday = wday;
    return t;
  }

  MapScene* map = nullptr;
  MapUiLayer* ui = nullptr;
};

TEST_F(MapUiLayerTest, TheHeartDisplayFollowsHeartsClockAndFreePlay) {
  open();
  UserData* user = UserData::getInstance();
  // The count stops at 5 and the surplus goes to the clock field, so 7 hearts read "5" and "+2".
  // Heart time is minutes and seconds with the fraction dropped: 125.9 gives 02:05. Free play
  // shows "F" with hours and minutes: 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as
  // 01:02. A remainder of 59.9 seconds already reads "5" and "MAX".
  const struct {
    int hearts;
    float remaining;
    double reward;
    const char* count;
    const char* time;
  } cases[] = {
      {7, 0, 0, "5", "+2"},      {5, 0, 0, "5", "MAX"},       {3, 125.9f, 0, "3", "02:05"},
      {3, 10, 59.9, "5", "MAX"}, {2, 10, 3725, "F", "01:02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count + std::string(" ") + c.time);
    ManagerHeart::sharedManagerHeart()->setHeart(c.hearts);
    ManagerHeart::sharedManagerHeart()->setRemainHeartTime(c.remaining);
    Json::Value reward;
    // The reward time travels as text inside the JSON value, in the form setInviteRewardTime() is
    // given here.
    reward["remain_reward_time"] = std::to_string(c.reward);
    user->setInviteRewardTime(reward);
    ui->setHeartState();
    EXPECT_EQ(ui->getHeartCountLabel()->text(), c.count);
    EXPECT_EQ(ui->getHeartTimeLabel()->text(), c.time);
  }
}

TEST_F(MapUiLayerTest, TheTopBarShowsCoinsWithCommasAndTheExperienceTruncated) {
  UserData* user = UserData::getInstance();
  user->setCurrentExp(50);
  open();
  EXPECT_EQ(ui->getExpLabel()->text(), "12%");
  // The bar keeps the fraction that the label drops: 12.285 is drawn, "12%" is written.
  EXPECT_NEAR(ui->getExpBar()->percentage(), 12.285f, 0.001f);
  EXPECT_EQ(ui->getLevelLabel()->text(), "1");
  for (auto [coins, shown] : {std::pair{0, "0"}, {999, "999"}, {1000, "1,000"}, {1500000, "1,500,000"}}) {
    user->setcoin(coins);
    // The label is read after a quarter of a second, because setcoin() changes the stored value
    // and the layer picks it up as time passes.
    env.stepSeconds(0.25);
    EXPECT_EQ(ui->getCoinLabel()->text(), shown);
  }
}

TEST_F(MapUiLayerTest, OnlyTheOtherModesButtonTakesTapsAndTheSwitchRestartsTheTicker) {
  open();
  EXPECT_FALSE(ui->getMode0Button()->isEnabled());
  EXPECT_TRUE(ui->getMode1Button()->isEnabled());
  EXPECT_EQ(ui->getTickerLabel()->text(), "Time mode: a turn every 1.4 seconds");
  // The ticker must have left its start position first; otherwise the check after the switch could
  // not tell a restart from a text that never moved.
  env.stepSeconds(2);
  EXPECT_LT(ui->getTickerLabel()->positionX(), MapUiLayer::kTickerStartX);
  tapNode(ui->getMode1Button());
  EXPECT_EQ(UserData::getInstance()->getgamemode(), 1);
  EXPECT_TRUE(ui->getMode0Button()->isEnabled());
  EXPECT_FALSE(ui->getMode1Button()->isEnabled());
  EXPECT_EQ(ui->getTickerLabel()->text(), "Turn mode: a turn a move");
  EXPECT_EQ(ui->getTickerLabel()->positionX(), MapUiLayer::kTickerStartX);
  EXPECT_EQ(eng::testkit::audioCalls(kClick), 1);
  tapNode(ui->getMode1Button());  // disabled now
  EXPECT_EQ(UserData::getInstance()->getgamemode(), 1);
}

TEST_F(MapUiLayerTest, TheSettingsPanelSlidesIgnoresASecondTapMeanwhileAndClosesForAStage) {
  open();
  eng::Layer* panel = ui->getSettingsPanel();
  EXPECT_EQ(panel->position(), eng::Vec2(-225, -100));
  tapNode(ui->getSetupButton());
  // The second tap falls 0.1 seconds into the slide. Had it been accepted, the panel would be on
  // its way back and not at (0, 100) when 0.35 seconds have passed.
  env.stepSeconds(0.1);
  tapNode(ui->getSetupButton());
  env.stepSeconds(0.25);
  EXPECT_EQ(panel->position(), eng::Vec2(0, 100));
  // Opening a stage has to close the panel as well, so it returns to its hidden place while the
  // ready popup is up.
  ui->onGameReady(3);
  env.stepSeconds(0.35);
  EXPECT_EQ(panel->position(), eng::Vec2(-225, -100));
  ASSERT_NE(ui->getReadyPopup(), nullptr);
  EXPECT_TRUE(ui->getReadyPopup()->isShown());
  EXPECT_EQ(ui->getReadyPopup()->getStageNumber(), 3);
  // Not logged in: no restore or backup button.
  EXPECT_EQ(ui->getSettingsMenu()->children().size(), 6u);
}

TEST_F(MapUiLayerTest, TheMusicAndEffectToggles) {
  open();
  // The music has started with the map, so the record is cleared to let the counts below begin at
  // zero.
  eng::testkit::audio().clear();
  tapNode(ui->getMusicToggle());
  EXPECT_FALSE(UserData::getInstance()->getisSettingBackgroundSound());
  EXPECT_EQ(eng::testkit::audioCalls("stopMusic"), 1);
  tapNode(ui->getMusicToggle());
  EXPECT_EQ(eng::testkit::audioCalls("playMusic Sound/game_bgm_all_001.mp3"), 1);
  eng::testkit::audio().clear();
  // Turning the effects off clicks, turning them on does not.
  tapNode(ui->getEffectsToggle());
  EXPECT_FALSE(UserData::getInstance()->getisSettingSoundEffect());
  tapNode(ui->getEffectsToggle());
  EXPECT_TRUE(UserData::getInstance()->getisSettingSoundEffect());
  EXPECT_EQ(eng::testkit::audioCalls(kClick), 1);
  EXPECT_EQ(eng::testkit::audioCalls("stopAllEffects"), 1);
}

TEST_F(MapUiLayerTest, TheWeeklyRewardByTheBestInfinityScore) {
  UserData* user = UserData::getInstance();
  open();
  // The week number is the day of the year divided by 7, rounded down: day 40 is in week 5, days
  // 42 and 43 in week 6, day 0 in week 0. A stored -1 only records the week. Any other difference
  // from the stored week settles the old score, so going from 52 to 0 counts too, except on a
  // Sunday, when nothing changes.
  const struct {
    const char* name;
    int stored;
    std::tm now;
    int best;
    bool popup;
    int week;
    int scoreAfter;
  } cases[] = {
      {"first check ever", -1, day(40, 3), 200000, false, 5, 200000},
      {"same week", 5, day(40, 3), 200000, false, 5, 200000},
      {"a Sunday waits", 4, day(42, 0), 200000, false, 4, 200000},
      {"exactly 100,000", 4, day(43, 1), 100000, true, 6, 0},
      {"99,999: reset, no popup", 4, day(43, 1), 99999, false, 6, 0},
      {"new year, week 0", 52, day(0, 2), 6000000, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user->setoldWeek(c.stored);
    user->setinfinityScore(c.best);
    const int coins = user->getcoin();
    // The layer keeps its earlier popup between cases, so a new one is recognised by a changed
    // pointer and not by a pointer that is not null.
    InfinityRewardPop* before = ui->getWeeklyRewardPopup();
    ui->checkInfinityReward(c.now);
    EXPECT_EQ(ui->getWeeklyRewardPopup() != before, c.popup);
    EXPECT_EQ(user->getoldWeek(), c.week);
    EXPECT_EQ(user->getinfinityScore(), c.scoreAfter);
    if (c.popup) {
      InfinityRewardPop* popup = ui->getWeeklyRewardPopup();
      EXPECT_TRUE(popup->isShown());
      EXPECT_EQ(popup->getReward(), MapUiLayer::infinityRewardOf(c.best));
      // The coins are compared after closing, when the reward must have been added exactly once.
      popup->onClose(nullptr);
      EXPECT_EQ(user->getcoin(), coins + MapUiLayer::infinityRewardOf(c.best));
    }
  }
  // A tier begins exactly at its limit: 5,000,000 earns 10000, and one point less falls back to
  // 5000.
  EXPECT_EQ(MapUiLayer::infinityRewardOf(5000000), 10000);
  EXPECT_EQ(MapUiLayer::infinityRewardOf(4999999), 5000);
}

// The pending amount is stored together with its week, so it survives the popup. Building the
// layer pays it and sets it to zero, and the check for day 43, again week 6, finds nothing more to
// pay.
TEST_F(MapUiLayerTest, AWeeklyRewardLeftPendingIsPaidOnceWhenTheLayerIsBuilt) {
  // A process ended, or a map rebuilt, while the popup of week 6's reward was up.
  UserData* user = UserData::getInstance();
  user->setoldWeek(6);
  user->setweeklyReward(1000, 6);
  const int coins = user->getcoin();
  open();
  EXPECT_EQ(user->getcoin(), coins + 1000);
  EXPECT_EQ(user->getweeklyReward(), 0);
  ui->checkInfinityReward(day(43, 1));
  EXPECT_EQ(user->getcoin(), coins + 1000);
}

TEST_F(MapUiLayerTest, ArrivalPopupsStackKillRewardsAboveTheWeekAndTheBackupPromptAboveBoth) {
  UserData* user = UserData::getInstance();
  // No day of a year reaches week 99, so the stored week differs from today's whatever the date
  // is.
  user->setoldWeek(99);  // a week long past: the reward is due unless today is a Sunday
  user->setinfinityScore(2000000);
  user->setKillMonster(1, 150);
  JniAndroid::sharedJniAndroid()->setUserId("player-123");  // as the host reports a log-in
  open();
  MonsterRewardPop* kills = ui->getKillRewardPopup();
  ASSERT_NE(kills, nullptr);
  WarningPopup* prompt = ui->getBackupPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->isShown());
  EXPECT_EQ(prompt->getMessageLabel()->text(), "Restore your backup?");
  EXPECT_EQ(kills->zOrder(), MapUiLayer::kZStartup);
  // Popups of equal z-order are drawn in order of arrival, so the later one lies on top. That is
  // why the order in which the layer adds them matters.
  EXPECT_GT(prompt->orderOfArrival(), kills->orderOfArrival());
  // open() uses the real date, so on a Sunday this popup does not exist and its place in the stack
  // cannot be checked.
  if (InfinityRewardPop* week = ui->getWeeklyRewardPopup()) {
    EXPECT_LT(week->orderOfArrival(), kills->orderOfArrival());
  }
  // Logged in: the panel has the restore and backup buttons.
  EXPECT_EQ(ui->getSettingsMenu()->children().size(), 8u);
}

TEST_F(MapUiLayerTest, TheBackupPromptsAnswersAndTheRestoreRoad) {
  UserData* user = UserData::getInstance();
  JniAndroid::sharedJniAndroid()->setUserId("player-123");  // as the host reports a log-in
  open();
  // No: the backup road, and the prompt is answered for good.
  ui->onPopupNextAction(ui->getBackupPrompt(), 0);
  EXPECT_TRUE(user->getisAppBackup());
  ASSERT_NE(map->getNetworkPopup(), nullptr);
  EXPECT_TRUE(map->getNetworkPopup()->isShown());
  env.stepSeconds(0.6);
  EXPECT_EQ(eng::testkit::hostCalls("onBackupData"), 1);

  // Restore: the download is asked for; a failed one shows string 187 in the same popup.
  ui->onRestore(nullptr);
  EXPECT_EQ(eng::testkit::httpRequests(".dat").size(), 1u);
  // The server's answer is handed in directly, so neither result depends on a real download. The
  // failure comes first because it leaves the map in place, while the success replaces it.
  ui->reciveGameServer(ManagerGameServer::sharedManager(), ManagerGameServer::kIdRestore, false);
  EXPECT_EQ(map->getNetworkPopup()->getMessageDialog()->getMessageLabel()->text(), "It did not work");
  EXPECT_EQ(MapScene::existingInstance(), map);

  // A restore that worked: the map again with entry 0 as the tip, the avatar from its last stage.
  DataGameSetup::sharedDataGameSetup()->setBEFORE_LAST_STAGE(12);
  ui->reciveGameServer(ManagerGameServer::sharedManager(), ManagerGameServer::kIdRestore, true);
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getBEFORE_LAST_STAGE(), -1);
  // The change of scene takes effect with the next frame; before that the loading scene is not yet
  // the one shown.
  env.stepFrames(1);
  LoadingScene* loading = shown<LoadingScene>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getTarget(), LoadingScene::kTargetMap);
  EXPECT_EQ(loading->getOption(), LoadingScene::kOptionRestoredTip);
}

TEST_F(MapUiLayerTest, ADownloadThatEndsAfterTheMapIsGoneReachesNoLayer) {
  JniAndroid::sharedJniAndroid()->setUserId("player-123");
  UserData::getInstance()->setisAppLogin(false);
  open();
  ui->onRestore(nullptr);
  // Replacing the scene destroys the map while the request is still under way. The order matters:
  // the layer must have registered for the answer first, or there would be nothing to withdraw.
  env.runScene(eng::Scene::create());
  EXPECT_EQ(MapUiLayer::existingInstance(), nullptr);
  // The pending listener was withdrawn: the failure (closed port) reaches nothing.
  eng::HttpClient::instance().waitUntilIdle(20);
  // Waiting lets the request finish, and the two frames give its result the chance to be
  // delivered. A listener left behind would be called on a destroyed layer at this point.
  env.stepFrames(2);
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
}

TEST_F(MapUiLayerTest, TheMissionMessageFillsItsTableFormatAndItsYesSwitchesTheMode) {
  UserData* user = UserData::getInstance();
  open();
  // Type 1 marks time as waiting and turn and key as active; type 0 is the exact reverse. Type 0
  // comes last, so its message is the one answered below.
  for (int type : {1, 0}) {
    SCOPED_TRACE(type);
    user->setmissionType(type);
    user->setmissionStage(58);
    ui->showMissionComplete();
    WarningPopup* message = ui->getMissionPopup();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getMessageLabel()->text(), type == 1 ? "Mission 58: time wait, turn active, key active"
                                                            : "Mission 58: time active, turn wait, key wait");
  }
  const int mode = user->getgamemode();
  // The answer 1 is "Yes". It overwrites the stored mission type and stage and flips the mode
  // between 0 and 1, which is why the old mode is read just before.
  ui->onPopupNextAction(ui->getMissionPopup(), 1);
  EXPECT_EQ(user->getmissionType(), 100);
  EXPECT_EQ(user->getmissionStage(), 1000);
  EXPECT_EQ(user->getgamemode(), 1 - mode);
}

TEST_F(MapUiLayerTest, TheStoryButtonLeavesForTheStoryAndTheLayerGoesWithTheMap) {
  open();
  ui->onStory(nullptr);
  env.stepFrames(1);
  // Leaving goes through the loading scene, which carries the target. The map and its layer must
  // both be gone by then, so nothing may keep a pointer to them across this step.
  LoadingScene* loading = shown<LoadingScene>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getTarget(), LoadingScene::kTargetStory);
  EXPECT_EQ(MapUiLayer::existingInstance(), nullptr);
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
  EXPECT_EQ(eng::testkit::hostCalls("hideAd"), 2);  // the map's end and the loading screen
}

}  // namespace
}  // namespace tw
