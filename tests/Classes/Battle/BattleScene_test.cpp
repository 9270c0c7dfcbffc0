/*
 * Runs the complete GameScene, with battlefield, puzzle board and display, from the ready banner
 * to the end popup, and also its restart and its start through the loading scene. Most tests call
 * scene() and then untilPlaying(), because turns do not advance until the opening has passed.
 * Board events are not produced by playing: the tests call the listener's methods directly and
 * look at the missiles or the combo that result. Tables, game mode and host activity are set
 * before the scene is built, and delays are measured by stepping frames of 1/60 s.
 */
#include <functional>
#include <string>

#include "Battle/MinimapBar.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/GameEndPopup.h"
#include "Puzzle/PuzzleLayer.h"
#include "Scene/LoadingScene.h"
#include "battle_fixture.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/texture_cache.h"

namespace tw {
namespace {

class BattleSceneTest : public BattleTest {
 protected:
  void SetUp() override {
    // Stage 1: mission 1 over one walker standing before the start and a runner at turn 3.
    // Stage 2: survive 3 turns. Stage 3: mission 8 with a time limit of 0.
    writeStages({{Row{kWalker, -1}, Row{kRunner, 3}}, {Row{kTiny, -2, 7, 0, 0, 3}}, {Row{kTiny, -2, 8, 0, 0}}});
  }
  // A stand-in host activity with a full-screen advertisement.
  void hostWithAdvert() {
    auto activity = std::make_shared<eng::NativeHostObject>(kActivity);
    eng::NativeHostBackend& host = eng::HostSeam::native();
    host.registerStatic(kActivity, "activityPointer", "()Ljava/lang/Object;",
                        [activity](const eng::NativeHostObject*, const eng::HostArgs&) {
                          return eng::NativeHostValue{std::nullopt, activity};
                        });
    // An empty answer is enough: the call is then recorded as Ok, which is what advertCalls()
    // counts.
    host.registerMethod(kActivity, "showFullAd", "()V",
                        [](const eng::NativeHostObject*, const eng::HostArgs&) { return eng::NativeHostValue{}; });
  }
  // Counts only calls that reached the host's method. A request that found no activity has another
  // status and adds 0.
  int advertCalls() const {
    int n = 0;
    for (const eng::HostCallRecord& call : eng::HostSeam::native().calls())
      n += call.method.name == "showFullAd" && call.status == eng::HostStatus::Ok;
    return n;
  }
  static constexpr const char* kActivity = "com/velmora/tumbleward/AppActivity";

  // Fires the board's report of a group.
  void fire(int kind, int link, int x0, int y0, int x1, int y1) {
    // The rectangle carries two corner cells, not a position and a size: its third and fourth
    // numbers are the last column and row, both included.
    eng::Rect cells(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
    listener()->onAttackOn(board(), kind, link, cells);
  }
  PuzzleLayer* board() const { return game->getPuzzleLayer(); }
  // The scene as the board sees it (its listener base is private; a C cast reaches it as the
  // board's own pointer does).
  PuzzleLayerDelegate* listener() const { return (PuzzleLayerDelegate*)game; }
  // Frames stepped until done() holds (at most 600).
  int framesUntil(const std::function<bool()>& done) {
    int n = 0;
    while (!done() && n < 600) {
      env.stepFrames(1);
      ++n;
    }
    return n;
  }
  int turn() { return setup()->getCURRENT_TURN(); }
  // Only empties the hit points. The battle itself notices the dead, lets them leave and counts
  // them in the frames that follow.
  void killAll() {
    for (std::size_t i = 0; i < enemyCount(); ++i) enemy(i)->getDataEnemy()->hp = 0;
  }
};

TEST_F(BattleSceneTest, PlayBeginsTwoPointNineSecondsAfterTheSetUp) {
  scene();
  // The two checks enclose the 2.9 s: not playing at 2.85 s, playing at 2.95 s.
  env.stepSeconds(2.85);
  EXPECT_FALSE(game->isPlaying());
  EXPECT_EQ(countCalls("battle_se_ready_001.mp3"), 1);
  EXPECT_EQ(countCalls("battle_se_start_001.mp3"), 1);
  env.stepSeconds(0.1);
  EXPECT_TRUE(game->isPlaying());
  EXPECT_EQ(countCalls("playMusic Sound/game_bgm_stage_001.mp3"), 1);
  EXPECT_EQ(game->tag(), GameScene::kSceneTag);
  EXPECT_EQ(layer->zOrder(), GameScene::kBattleZ);
  EXPECT_EQ(board()->zOrder(), GameScene::kBoardZ);
  EXPECT_EQ(game->getHudLayer(), GameHudLayer::sharedGameHudLayer());
}

TEST_F(BattleSceneTest, TimeModeTurnsEveryOnePointFourSecondsDroppingTheExcess) {
  scene();
  untilPlaying();
  EXPECT_EQ(turn(), 0);
  env.stepSeconds(1.39);
  EXPECT_EQ(turn(), 0);
  // 1.39 + 0.02 = 1.41 s passes the limit of 1.4 s. The 0.01 s left over is dropped, so the timer
  // reads 0.
  env.stepSeconds(0.02);
  EXPECT_EQ(turn(), 1);
  EXPECT_FLOAT_EQ(game->getTurnTimer(), 0);
  // A frame of 2 s gives one turn and the timer starts again at 0.
  env.stepFrames(1, 2.0f);
  EXPECT_EQ(turn(), 2);
  EXPECT_FLOAT_EQ(game->getTurnTimer(), 0);
  // Paused or with the stop-turn switch on, the clock stands; missiles still fly.
  game->setPause(true);
  EXPECT_FALSE(board()->isShown());
  // Three seconds would be two turns on a running clock.
  env.stepSeconds(3);
  EXPECT_EQ(turn(), 2);
  game->setPause(false);
  game->setStopTurn(true);
  env.stepSeconds(3);
  EXPECT_EQ(turn(), 2);
  game->setStopTurn(false);
  // A full 1.4 s is needed again, which shows that neither the pause nor the switch let the timer
  // gather time.
  env.stepSeconds(1.41);
  EXPECT_EQ(turn(), 3);
}

TEST_F(BattleSceneTest, TurnModeClockDoesNotRun) {
  UserData::getInstance()->setgamemode(1);
  scene();
  untilPlaying();
  // In time mode ten seconds would bring about seven turns.
  env.stepSeconds(10);
  EXPECT_EQ(turn(), 0);
}

TEST_F(BattleSceneTest, FiredGroupsBecomeMissiles) {
  scene();
  untilPlaying();
  // The second argument gives the shape: 2 is a row, 3 a column, 4 a square. A row sends one
  // missile per column, here from 1 to 4, each starting in its own lane.
  fire(1, 2, 1, 0, 4, 0);  // a row from column 1 to 4
  ASSERT_EQ(layer->getMissiles()->count(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    auto* m = layer->getMissiles()->atAs<MissileObject>(i);
    EXPECT_FLOAT_EQ(m->positionX(), BattleLayer::laneX(static_cast<int>(i) + 1));
    EXPECT_FLOAT_EQ(m->positionY(), 10);
    EXPECT_EQ(m->getType(), 1);
    EXPECT_EQ(m->getState(), MissileObject::kStateGrowing);
  }
  // Column 5 from row 1 to 4 adds four more missiles, one for each cell.
  fire(2, 3, 5, 1, 5, 4);  // a column
  EXPECT_EQ(layer->getMissiles()->count(), 8u);
  fire(6, 4, 3, 1, 4, 2);  // a square: one large missile at its bottom-left cell
  ASSERT_EQ(layer->getMissiles()->count(), 9u);
  auto* square = layer->getMissiles()->atAs<MissileObject>(8);
  EXPECT_EQ(square->getType(), 2);
  EXPECT_FLOAT_EQ(square->positionX(), BattleLayer::laneX(3));
  // Cells are 75 high and the lowest starts at 10, so row 1 lies at 10 + 75 = 85.
  EXPECT_FLOAT_EQ(square->positionY(), 85);
  // A shape value of 7 sends no missile, so the count stays at 9.
  fire(1, 7, 0, 0, 0, 0);
  EXPECT_EQ(layer->getMissiles()->count(), 9u);
}

TEST_F(BattleSceneTest, SecondGroupOfAChainShowsTheCombo) {
  addFrames({"effect_text_combo_001.png"});
  scene();
  untilPlaying();
  setup()->setCURRENT_COMBO(0);
  // The first group only raises the counter to 1. Sound and picture begin with the second, and its
  // picture is number 001.
  listener()->onComboUp(board());
  EXPECT_EQ(setup()->getCURRENT_COMBO(), 1);
  EXPECT_EQ(countCalls("battle_se_combo_001.mp3"), 0);
  listener()->onComboUp(board());
  EXPECT_EQ(countCalls("battle_se_combo_001.mp3"), 1);
  EXPECT_EQ(game->getHudLayer()->getComboText()->frameName(), "effect_text_combo_001.png");
}

TEST_F(BattleSceneTest, AClearEndsTwoPointFourSecondsLaterWithTheAdvertAndTheKills) {
  // Registered before the battle ends, so that the request for the advertisement can succeed and
  // be counted.
  hostWithAdvert();
  UserData::getInstance()->setKillMonster(kWalker, 7);
  scene();
  untilPlaying();
  // Jumps to the runner's turn so that it spawns in the next frame. Without it a row would still
  // be waiting, and killing the walker alone would not empty the stage.
  setup()->setCURRENT_TURN(3);
  env.stepFrames(1);
  ASSERT_EQ(enemyCount(), 2u);
  killAll();
  // Dying monsters need some frames to leave. The limit of 60 keeps a battle that does not end
  // from looping forever.
  for (int i = 0; i < 60 && !game->isGameEnded(); ++i) env.stepFrames(1);
  ASSERT_TRUE(game->isGameEnded());
  EXPECT_TRUE(game->getWin());
  EXPECT_EQ(countCalls("battle_se_clear_001.mp3"), 1);
  GameEndPopup* popup = game->getHudLayer()->getGameEndPopup();
  EXPECT_EQ(framesUntil([popup] { return popup->isVisible(); }), 144);  // 2.4 s
  EXPECT_EQ(countCalls("game_se_heart_001.mp3"), 1);
  EXPECT_EQ(popup->getStageNumber(), 1);
  EXPECT_TRUE(popup->getSucess());
  EXPECT_EQ(popup->getGameScore(), setup()->getCURRENT_SCORE());
  EXPECT_TRUE(game->isPaused());
  // One walker was on the field, so the stored total rises from 7 to 8.
  EXPECT_EQ(UserData::getInstance()->getKillMonster(kWalker), 8);
  EXPECT_EQ(advertCalls(), 1);
}

TEST_F(BattleSceneTest, ALossEndsOneSecondLaterAndKeepsTheKillCounts) {
  UserData::getInstance()->setKillMonster(kTiny, 3);
  scene(3);
  untilPlaying();
  // The time limit of 0 has passed at the first step, in the frame play began.
  ASSERT_TRUE(game->isGameEnded());
  EXPECT_FALSE(game->getWin());
  EXPECT_EQ(countCalls("battle_se_fail_001.mp3"), 1);
  GameEndPopup* popup = game->getHudLayer()->getGameEndPopup();
  EXPECT_EQ(framesUntil([popup] { return popup->isVisible(); }), 60);  // 1.0 s
  EXPECT_FALSE(popup->getSucess());
  // A loss leaves the stored total as it was before the battle.
  EXPECT_EQ(UserData::getInstance()->getKillMonster(kTiny), 3);
  // The battle is no more stepped after its end.
  const int turnsAtEnd = turn();
  // Five seconds would be about three turns if the clock still ran, and a second end would raise
  // the popup's show count.
  env.stepSeconds(5);
  EXPECT_EQ(turn(), turnsAtEnd);
  EXPECT_EQ(popup->getShowCount(), 1);
}

TEST_F(BattleSceneTest, InfinityEndsWithTheLossTextAndAlwaysCountsKills) {
  hostWithAdvert();
  // One period with two monsters of number 5 gives the battle its two rows.
  env.writeResource("Data/data_infinity.json",
                    R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
  srand48(4);
  scene(1, true);
  EXPECT_TRUE(game->getInfiniteMode());
  EXPECT_EQ(setup()->getSTAGE_NUMBER(), 1);  // no stage cleared: the background of stage 1
  EXPECT_EQ(layer->getMissionType(), 1);
  EXPECT_EQ(layer->getRowCount(), 2);
  EXPECT_EQ(layer->getWalls()->count(), 7u);
  untilPlaying();
  EXPECT_EQ(countCalls("playMusic Sound/game_bgm_rank.mp3"), 1);
  // Does not depend on the turn in which the monsters come: it raises the turn until both stand on
  // the field and gives up after eight.
  for (int t = 0; t < 8 && enemyCount() < 2; ++t) {
    turns(1);
    env.stepFrames(1);
  }
  ASSERT_EQ(enemyCount(), 2u);
  killAll();
  env.stepSeconds(0.4);
  ASSERT_TRUE(game->isGameEnded());
  // The battle counts as won inside, since the field was emptied, yet the player hears the loss
  // sound and no clear sound.
  EXPECT_TRUE(game->getWin());
  EXPECT_EQ(countCalls("battle_se_fail_001.mp3"), 1);
  EXPECT_EQ(countCalls("battle_se_clear_001.mp3"), 0);
  // The popup follows after the 1.0 s of a loss, not the 2.4 s of a clear.
  env.stepSeconds(1.05);
  ChallengeEndPopup* popup = game->getHudLayer()->getChallengeEndPopup();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->getGameScore(), setup()->getCURRENT_SCORE());
  EXPECT_EQ(UserData::getInstance()->getKillMonster(kTiny), 2);
  // The host could have shown the advertisement, so 0 means that this mode did not get one.
  EXPECT_EQ(advertCalls(), 0);
}

TEST_F(BattleSceneTest, ARestartBuildsANewBattleFromZero) {
  scene();
  untilPlaying();
  // Leaves missiles and elapsed time behind, which the restart has to clear away.
  fire(1, 2, 0, 0, 3, 0);
  env.stepSeconds(2);
  game->restartGame();
  EXPECT_EQ(turn(), 0);
  // Seven new fences with 100 hit points each.
  EXPECT_EQ(setup()->getCURRENT_SCORE(), 700);
  EXPECT_EQ(setup()->getACHIEVE1_SCORE(), 728);  // (25 + 10) x 20.8
  EXPECT_FALSE(game->isPlaying());
  // The restart replaces the battlefield, so it is fetched from the game again. The fixture's
  // layer pointer still refers to the earlier one.
  EXPECT_EQ(game->getBattleLayer(), BattleLayer::sharedBattleLayer());
  EXPECT_EQ(game->getBattleLayer()->getMissiles()->count(), 0u);
  untilPlaying();
  EXPECT_TRUE(game->isPlaying());
}

TEST_F(BattleSceneTest, ABattleFromATableWithMistypedMembersStartsLogsThemAndPlays) {
  // Every monster's picture format a number, sound format an array and class a text.
  std::string table = monsterTable();
  // Edits the table as text. From the key's first letter, its length plus 2 skips the closing
  // quote and the colon, so there must be no space before the value. The value ends at the next
  // comma or closing brace, so the old value must contain neither.
  auto retype = [&table](const std::string& key, const std::string& value) {
    for (std::size_t at = table.find(key); at != std::string::npos; at = table.find(key, at + 1)) {
      const std::size_t start = at + key.size() + 2, end = table.find_first_of(",}", start);
      table.replace(start, end - start, value);
    }
  };
  retype("IMG_FORMAT", "7");
  retype("SE_FORMAT", "[1]");
  retype("DATAENEMY_CLASS", "\"boss\"");
  // Has to be written before scene(), which reads the table while building the battle.
  env.writeResource("Data/data_monster.json", table);
  scene();
  untilPlaying();
  EXPECT_TRUE(game->isPlaying());
  ASSERT_EQ(enemyCount(), 1u);
  // A text where a number belongs is read as 0 and does not stop the battle.
  EXPECT_EQ(enemy(0)->getDataEnemy()->enemyClass, 0);
  EXPECT_GT(game->getHudLayer()->getTurnGauge()->childCount(), 0u);
  fire(1, 2, 0, 0, 3, 0);
  env.stepSeconds(3);
  // The log holds one line for each key, although every monster in the table has the same wrong
  // type.
  EXPECT_EQ(env.logCount(R"(TableLookup: "IMG_FORMAT" holds a number, not a text; read as "")"), 1);
  EXPECT_EQ(env.logCount(R"(TableLookup: "SE_FORMAT" holds an array, not a text; read as "")"), 1);
  EXPECT_EQ(env.logCount(R"(TableLookup: "DATAENEMY_CLASS" holds a text, not a number; read as 0)"), 1);
}

TEST_F(BattleSceneTest, TheLoadingSceneHandsOverToABattleOfItsOption) {
  struct Case {
    int option;
    bool infinity;
  };
  env.writeResource("Data/data_infinity.json",
                    R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
  UserData::getInstance()->setisStory(true);  // else the loading scene shows the story first
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    setup()->setSTAGE_NUMBER(1);
    // The second argument is the option: 1 leads to a normal stage, 2 to the infinite mode.
    env.runScene(LoadingScene::scene(LoadingScene::kTargetBattle, c.option, 0));
    // The loads start after 0.5 s; the battle follows 1.0 s after the last one has come in.
    env.stepSeconds(0.6);
    // The pictures load in the background, independent of stepped frames, so the test blocks here
    // until they are in. Only then can the 1.0 s before the battle be measured.
    eng::TextureCache::instance().waitForAsyncLoads();
    env.stepSeconds(1.25);
    // This test does not use scene(), so it sets the fixture's game pointer itself, anew for each
    // case.
    game = GameScene::sharedScene();
    ASSERT_NE(game->getBattleLayer(), nullptr);
    EXPECT_EQ(game->getInfiniteMode(), c.infinity);
    EXPECT_EQ(game->parent(), eng::Director::instance().runningScene());
    untilPlaying();
    EXPECT_TRUE(game->isPlaying());
  }
}

TEST_F(BattleSceneTest, RocketBannerThenARocketUpTheLane) {
  scene();
  untilPlaying();
  game->readyRocket(4);
  // The banner takes 1 s: at 0.95 s nothing flies yet, at 1.05 s there is exactly one rocket.
  env.stepSeconds(0.95);
  EXPECT_EQ(layer->getMissiles()->count(), 0u);
  env.stepSeconds(0.1);
  ASSERT_EQ(layer->getMissiles()->count(), 1u);
  auto* rocket = layer->getMissiles()->atAs<MissileObject>(0);
  EXPECT_EQ(rocket->getKind(), MissileObject::kKindRocket);
  EXPECT_FLOAT_EQ(rocket->positionX(), BattleLayer::laneX(4));
}

}  // namespace
}  // namespace tw
