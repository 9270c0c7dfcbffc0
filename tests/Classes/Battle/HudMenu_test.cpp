// The HUD's menu tab (music and sound switches, the way back to the map), the reports of its
// popups and the end of a battle opening the right popup with the right values.
#include "Popup/ChallengeEndPopup.h"
#include "Popup/GameEndPopup.h"
#include "Scene/LoadingScene.h"
#include "eng/menu_item_toggle.h"
#include "hud_fixture.h"

namespace tw {
namespace {

class HudMenuTest : public HudTest {
 protected:
  // The first call builds the battle scene, later ones set it up again in place.
  GameHudLayer* fresh(bool infinity = false) {
    // Tests that loop over cases therefore use one scene for all passes, and the later passes also
    // check that a new set-up clears what the last battle left.
    if (!game) return battle(1, infinity);
    if (infinity)
      game->setInfiniteMode();
    else
      game->restartGame();
    untilPlaying();
    return hud();
  }
  GameHudLayer* openMenu(bool infinity = false) {
    GameHudLayer* h = fresh(infinity);
    tapTab(h->getMenuTab());
    return h;
  }
  // Steps until the condition holds and returns the frames used. 600 means it never held, so
  // callers check for less than 600.
  int framesUntil(const std::function<bool()>& done) {
    int n = 0;
    for (; !done() && n < 600; ++n) env.stepFrames(1);
    return n;
  }
};

TEST_F(HudMenuTest, TheMenuTabPausesShowsTheSettingsAndResumesWhenClosed) {
  // Stored before the menu is built, so the toggle has to take its position from the setting:
  // index 0 is on, 1 is off.
  UserData::getInstance()->setisSettingSoundEffect(false);
  GameHudLayer* h = openMenu();
  EXPECT_FLOAT_EQ(h->getMenuTab()->positionX(), 460);
  EXPECT_TRUE(game->isPaused());
  EXPECT_EQ(h->getMusicToggle()->selectedIndex(), 0u);
  EXPECT_EQ(h->getSoundToggle()->selectedIndex(), 1u);
  tapTab(h->getMenuTab());
  // 601 is the closed position of the tab and 460 the open one, 141 further left.
  EXPECT_FLOAT_EQ(h->getMenuTab()->positionX(), 601);
  EXPECT_FALSE(game->isPaused());
}

TEST_F(HudMenuTest, TheMusicSwitchStoresTheSettingAndStopsOrRestartsTheBattleMusic) {
  for (bool infinity : {false, true}) {
    // The wave table must exist before openMenu() switches the running scene to infinity mode.
    if (infinity)
      env.writeResource("Data/data_infinity.json",
                        R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
    GameHudLayer* h = openMenu(infinity);
    // Drops the sounds of the set-up and of opening the tab, so that the counts below belong to
    // the two taps.
    audio().clear();
    tapNode(h->getMusicToggle());
    EXPECT_FALSE(UserData::getInstance()->getisBackgroundSound());
    EXPECT_EQ(countCalls("stopMusic"), 1);
    EXPECT_FALSE(audio().isMusicPlaying());
    tapNode(h->getMusicToggle());
    EXPECT_TRUE(UserData::getInstance()->getisBackgroundSound());
    // The music that starts again depends on the mode: the stage's own track or the one for
    // infinity.
    const char* music =
        infinity ? "playMusic Sound/game_bgm_rank.mp3 loop=1" : "playMusic Sound/game_bgm_stage_001.mp3 loop=1";
    EXPECT_EQ(countCalls(music), 1) << infinity;
    EXPECT_EQ(countCalls("game_se_button_001.mp3"), 2);
  }
}

TEST_F(HudMenuTest, TheSoundSwitchPlaysTheButtonWithTheOldSettingAndStopsEveryEffect) {
  GameHudLayer* h = openMenu();
  audio().clear();
  tapNode(h->getSoundToggle());
  EXPECT_FALSE(UserData::getInstance()->getisSoundEffect());
  // The order matters: the button sound is played while effects are still on, then the setting
  // goes off and running effects are stopped.
  ASSERT_EQ(audio().calls().size(), 2u);
  EXPECT_NE(audio().calls()[0].find("playEffect Sound/game_se_button_001.mp3"), std::string::npos);
  EXPECT_EQ(audio().calls()[1], "stopAllEffects");
  tapNode(h->getSoundToggle());
  EXPECT_TRUE(UserData::getInstance()->getisSoundEffect());
  // The second tap also plays its sound under the old setting, which is off, so the log stays at
  // two calls.
  EXPECT_EQ(audio().calls().size(), 2u);  // effects were off: no button sound
}

TEST_F(HudMenuTest, TheMainButtonLeavesForTheMapThroughTheLoadingSceneRecordingNothing) {
  GameHudLayer* h = openMenu();
  UserData::getInstance()->setisStory(true);  // else the loading scene shows the story first
  const int coins = UserData::getInstance()->getcoin();
  tapNode(h->getMainButton());
  // The change of scene takes effect in the following frames, not within the tap.
  env.stepFrames(2);
  eng::Scene* running = eng::Director::instance().runningScene();
  ASSERT_NE(running, nullptr);
  ASSERT_EQ(running->children().size(), 1u);
  auto* loading = dynamic_cast<LoadingScene*>(running->children()[0]);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getTarget(), 300);
  EXPECT_EQ(loading->getOption(), 4);
  EXPECT_EQ(loading->getValue(), 0);
  EXPECT_EQ(UserData::getInstance()->getcoin(), coins);
  EXPECT_FALSE(UserData::getInstance()->getStageClear(0));
  EXPECT_EQ(GameHudLayer::sharedGameHudLayer()->getParentScene(), nullptr);  // the battle's HUD went with it
  // Drops the shared HUD, so that the next test does not start with this one.
  GameHudLayer::Delete();
}

TEST_F(HudMenuTest, AWonAndALostStageOpenTheStageEndPopupWithStageScoreAndResult) {
  for (bool won : {true, false}) {
    GameHudLayer* h = fresh();
    setup()->setCURRENT_SCORE(won ? 1500 : 300);
    game->onGameEnd(won);
    GameEndPopup* popup = h->getGameEndPopup();
    // The popup comes some frames after the end of the battle, so the test steps until it is shown
    // instead of assuming a fixed delay.
    EXPECT_LT(framesUntil([popup] { return popup->isShown(); }), 600);
    EXPECT_TRUE(game->isPaused());
    EXPECT_EQ(popup->getStageNumber(), 1);
    EXPECT_EQ(popup->getSucess(), won);
    EXPECT_EQ(popup->getGameScore(), won ? 1500 : 300);
    // Also 1 in the second pass, so the count starts anew with each set-up.
    EXPECT_EQ(popup->getShowCount(), 1);
    EXPECT_FALSE(h->getChallengeEndPopup()->isShown());
    // The HUD is told directly this time, and an open popup must not be opened again.
    h->onGameEnd(won);  // a second report while it is up
    EXPECT_EQ(popup->getShowCount(), 1);
  }
}

TEST_F(HudMenuTest, AnInfinityBattleOpensTheInfinityEndPopupWithTheScore) {
  env.writeResource("Data/data_infinity.json",
                    R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
  GameHudLayer* h = battle(1, true);
  setup()->setCURRENT_SCORE(4321);
  game->onInfinityEnd(true);
  ChallengeEndPopup* popup = h->getChallengeEndPopup();
  EXPECT_LT(framesUntil([popup] { return popup->isShown(); }), 600);
  EXPECT_EQ(popup->getGameScore(), 4321);
  // The two endings share the HUD but not the popup: an infinity battle leaves the stage popup
  // closed.
  EXPECT_FALSE(h->getGameEndPopup()->isShown());
  EXPECT_TRUE(game->isPaused());
}

TEST_F(HudMenuTest, TheStageEndPopupClosingResumesAndClosesBothTabs) {
  GameHudLayer* h = battle();
  tapTab(h->getItemTab());
  tapItem(GameHudLayer::kItemRocket);
  // Telling the HUD directly shows the popup at once, with the item tab and the rocket mode still
  // open beneath it.
  h->onGameEnd(true);
  GameEndPopup* popup = h->getGameEndPopup();
  ASSERT_TRUE(popup->isShown());
  // Closing the popup clears everything below it: the pause, both tabs and the rocket mode.
  popup->setShow(false);
  EXPECT_FALSE(game->isPaused());
  EXPECT_FALSE(h->getItemTab()->getShow());
  EXPECT_FALSE(h->getMenuTab()->getShow());
  EXPECT_FALSE(h->isRocketMode());
}

TEST_F(HudMenuTest, ARouletteClosingWithTheItemTabClosedChangesNothing) {
  GameHudLayer* h = battle();
  h->setItemRoulette(true);
  ASSERT_TRUE(h->isRouletteOpen());
  // The pause is set here by hand and not by a tab. A closing roulette resumes the battle when the
  // item tab is open; here it is closed, so the pause must stay.
  game->setPause(true);
  h->getRoulettePopup()->onClose(nullptr);
  EXPECT_FALSE(h->isRouletteOpen());
  EXPECT_TRUE(game->isPaused());
}

TEST_F(HudMenuTest, ACloseDuringTheSpinSpendsNothingAndTheNextOpeningSpinsAtOneTurnASecond) {
  GameHudLayer* h = battle();
  tapTab(h->getItemTab());
  tapItem(GameHudLayer::kItemRoulette);
  RoulettePopup* roulette = h->getRoulettePopup();
  env.stepSeconds(0.5);
  // Closed without a tap on stop, which is what spends the item, so the count stays at 2.
  tapNode(roulette->getCloseButton());
  env.stepSeconds(0.3);
  EXPECT_EQ(UserData::getInstance()->getitem4(), 2);
  EXPECT_FALSE(h->getItemTab()->getShow());
  tapTab(h->getItemTab());
  tapItem(GameHudLayer::kItemRoulette);
  const float start = roulette->getWheel()->rotation();
  env.stepSeconds(0.5);
  // 360 degrees a second for 0.5 s make 180. The margin of 8 degrees is about 0.02 s of turning,
  // and a speed left over from the first spin would fall outside it.
  EXPECT_NEAR(roulette->getWheel()->rotation() - start, 180, 8);
}

}  // namespace
}  // namespace tw
