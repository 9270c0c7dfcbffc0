// The battle tutorial's parts on their own: the overlay's dimming, the fixed board and its
// refill table, the fixed waves and the halting field, the scene's clock and rocket, the HUD's
// gates and the roulette that cannot be cancelled.
#include <set>

#include "Battle/DataEnemy.h"
#include "Battle/DataFence.h"
#include "Battle/EnemyObject.h"
#include "Battle/MissileObject.h"
#include "battle_tutorial_fixture.h"
#include "eng/testkit/node_search.h"
#include "eng/text_label.h"

namespace tw {
namespace {

using TutorialPartsTest = BattleTutorialTest;

TEST_F(TutorialPartsTest, TheOverlayDimsABandAroundItsHoleAndHidesOnNegativeHoles) {
  open();
  GameTutorialLayer* o = overlay();
  struct Case {
    bool lower;
    eng::Rect hole;
    std::vector<eng::Rect> panels;  // left, right, below, above; none: all hidden
  };
  const Case cases[] = {
      {false, {209, 84, 75, 150}, {{58, 8, 151, 376}, {284, 8, 301, 376}, {209, 8, 75, 76}, {209, 234, 75, 150}}},
      {true, {54, 219, 154, 120}, {{0, 0, 54, 410}, {208, 0, 432, 410}, {54, 0, 154, 219}, {54, 339, 154, 71}}},
      {false, {0, -1, 0, 0}, {}},
      {false, {-1, 50, 10, 10}, {}},
      {true, {-1, -1, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hole.origin.x);
    c.lower ? o->setCover2(c.hole) : o->setCover(c.hole);
    for (int side = 0; side < 4; ++side) {
      eng::ColorLayer* panel = o->getCover(side);
      ASSERT_EQ(panel->isVisible(), !c.panels.empty());
      if (c.panels.empty()) continue;
      EXPECT_EQ(eng::Rect(panel->position(), panel->contentSize()), c.panels[static_cast<std::size_t>(side)]);
    }
  }
  // A negative x leaves the left panel, hidden, over the whole screen.
  EXPECT_EQ(o->getCover(0)->contentSize(), eng::Director::instance().visibleSize());
}

TEST_F(TutorialPartsTest, TheBoardDealsRefillsAndChangesFromItsTablesAndEachBoardRefillsAlike) {
  open();
  for (int r = 0; r < kPuzzleRows; ++r)
    for (int c = 0; c < kPuzzleCols; ++c)
      EXPECT_EQ(piece(c, r)->getData()->kind, TPuzzleLayer::TUTORIAL_PUZZLE_START[r][c]);
  // The second layout holds three lines of four: rows 1, 2 and 3, columns 1 to 4.
  board()->changePuzzle();
  const int kinds[] = {2, 1, 4};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(piece(1, r)->getData()->link, kLinkRow);
    EXPECT_EQ(piece(4, r)->getData()->linkEndX, 4);
    EXPECT_EQ(piece(1, r)->getData()->kind, kinds[r - 1]);
  }
  EXPECT_EQ(piece(0, 1)->getData()->link, kLinkFree);
  // The roulette's kind everywhere, then the bottom row fired: five rows in one chain, the refill
  // table moved down once per row.
  board()->setChangeKindAll(2);
  board()->setPuzzlePieceTouchEnable(0, 0, -1);
  env.tap(centreOf(piece(0, 0)));
  ASSERT_TRUE(waitFor([&] { return !board()->isChainRunning(); }, 15));
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO(), 5);
  EXPECT_NE(TPuzzleLayer::TUTORIAL_RPUZZLE_1[1][3], 6);
  // Pieces stay locked after the chain; only the script unlocks them.
  EXPECT_FALSE(piece(0, 0)->isTouchEnable());

  // A new tutorial refills from the table as dealt.
  eng::Director::instance().replaceScene(eng::Scene::create());
  env.stepFrames(2);
  open();
  EXPECT_EQ(TPuzzleLayer::TUTORIAL_RPUZZLE_1[1][3], 6);
  EXPECT_EQ(TPuzzleLayer::TUTORIAL_RPUZZLE_1[0][0], TPuzzleLayer::TUTORIAL_RPUZZLE_1_DEAL[0][0]);
}

TEST_F(TutorialPartsTest, TheFieldBringsFourWavesAndABossHasNoEndAndHaltsOnTheFenceLine) {
  srand48(3);
  open();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  ASSERT_EQ(field()->getWalls()->count(), 7u);
  EXPECT_EQ(field()->getWallObj(4)->position(), eng::Vec2(358, 408));
  EXPECT_EQ(field()->getEnemyData()->count(), 0u);
  // Sixteen of monster 1 (15 hit points, class 1) count for the stars; the boss does not.
  EXPECT_EQ(setup->getACHIEVE1_SCORE(), static_cast<long>(16 * 15 * 20.8f));
  EXPECT_EQ(field()->getSpawnRows()->count(), 16u);

  // The forced turns of step 1 bring the first wave into four lanes.
  Play play;
  ASSERT_TRUE(playStep(play));
  env.stepFrames(1);
  std::set<int> lanes;
  for (std::size_t i = 0; i < field()->getEnemyData()->count(); ++i)
    lanes.insert(field()->getEnemyData()->atAs<EnemyObject>(i)->getDataEnemy()->lane);
  EXPECT_EQ(lanes.size(), 4u);

  field()->setBossMonster();
  EnemyObject* boss = field()->getEnemyData()->atAs<EnemyObject>(field()->getEnemyData()->count() - 1);
  EXPECT_EQ(boss->getDataEnemy()->monsterNo, TBattleLayer::kBossMonster);
  EXPECT_EQ(boss->getDataEnemy()->lane, 3);
  EXPECT_EQ(boss->getDataEnemy()->row, 10);
  EXPECT_EQ(boss->positionY(), 660);
  EXPECT_FALSE(boss->getDataEnemy()->isBoss);

  // A monster on the fence line with no missile in flight: nothing moves, nothing ends.
  EnemyObject* walker = field()->getEnemyData()->atAs<EnemyObject>(0);
  walker->getDataEnemy()->row = BattleLayer::kFenceRow;
  const float elapsed = field()->getElapsed();
  setup->setITEM_MISSILE_X(2);
  setup->setCURRENT_TURN(setup->getCURRENT_TURN() + 1);
  const float bossY = boss->positionY();
  env.stepSeconds(1);
  EXPECT_EQ(boss->positionY(), bossY);
  EXPECT_EQ(setup->getITEM_MISSILE_X(), 2);
  EXPECT_GT(field()->getElapsed(), elapsed);
  // A missile up the walker's lane flies, the field runs again, and the missile hits on the line.
  const float hp = walker->getDataEnemy()->hp;
  field()->createMissile(walker->getDataEnemy()->lane, 0, 1, MissileObject::kTypeCell, true);
  ASSERT_TRUE(
      waitFor([&] { return walker->getDataEnemy()->hp < hp || walker->getState() >= EnemyObject::kStateDying; }, 3));
  EXPECT_EQ(setup->getITEM_MISSILE_X(), -1);
  EXPECT_FALSE(game->isGameEnded());
}

TEST_F(TutorialPartsTest, TheClockTurnsEveryOneAndAHalfSecondsInTimeModeAndTheRocketLeavesAfterItsBanner) {
  open();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  // In turn mode (the tutorial's) the clock stands still.
  env.stepSeconds(2);
  EXPECT_EQ(setup->getCURRENT_TURN(), 0);
  // A turn in a step without turn calls counts and does nothing more.
  game->onTurnUp();
  EXPECT_EQ(setup->getCURRENT_TURN(), 1);
  EXPECT_EQ(step(), 0);
  UserData::getInstance()->setgamemode(0);
  game->update(1.6f);
  EXPECT_EQ(setup->getCURRENT_TURN(), 2);
  EXPECT_EQ(game->getTurnTimer(), 0);
  UserData::getInstance()->setgamemode(1);

  game->readyRocket(3);
  env.stepSeconds(0.35);
  auto rockets = [&] {
    int n = 0;
    for (std::size_t i = 0; i < field()->getMissiles()->count(); ++i)
      n += field()->getMissiles()->atAs<MissileObject>(i)->getKind() == MissileObject::kKindRocket;
    return n;
  };
  EXPECT_EQ(rockets(), 0);
  env.stepSeconds(0.1);
  EXPECT_EQ(rockets(), 1);
  // Lane 3 stays clear while the rest darkens.
  std::vector<eng::Rect> shades;
  for (eng::Node* child : game->children())
    if (auto* layer = dynamic_cast<eng::ColorLayer*>(child); layer && layer->zOrder() == 100)
      shades.push_back(eng::Rect(layer->position(), layer->contentSize()));
  ASSERT_EQ(shades.size(), 2u);
  EXPECT_EQ(shades[0], eng::Rect(0, 408, 283, 552));
  EXPECT_EQ(shades[1], eng::Rect(358, 408, 282, 552));
}

TEST_F(TutorialPartsTest, TheHudLetsOneItemWorkAtATimeAndItsItemsAreFree) {
  open();
  TGameHudLayer* h = hud();
  auto enabled = [&] {
    std::vector<bool> on;
    for (int item :
         {GameHudLayer::kItemRepair, GameHudLayer::kItemRocket, GameHudLayer::kItemWind, GameHudLayer::kItemRoulette})
      on.push_back(h->getItemButton(item)->isEnabled());
    return on;
  };
  // Nothing works before the script unlocks it, and the menu tab never opens.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(h->getItemTab()->getTabButton()->isEnabled());
  EXPECT_FALSE(h->getMenuTab()->getTabButton()->isEnabled());
  h->onSubItemTouchEnable(TGameHudLayer::kScriptWind);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false}));
  h->onSubItemTouchEnable(4);
  h->onSubItemTouchEnable(-2);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false}));
  h->onItemTouchEnable(true);
  EXPECT_TRUE(h->getItemTab()->getTabButton()->isEnabled());
  EXPECT_FALSE(h->getMenuTab()->getTabButton()->isEnabled());
  EXPECT_EQ(h->getItemTab()->positionX(), -413);
  EXPECT_EQ(h->getMainButton(), nullptr);

  // Free items: the counts show 1, the wind shows 0 once used, nothing is spent.
  EXPECT_EQ(h->getItemCount(GameHudLayer::kItemRocket)->text(), "1");
  h->onWind(nullptr);
  EXPECT_EQ(h->getItemCount(GameHudLayer::kItemWind)->text(), "0");
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getITEM_WIND(), 1);
  EXPECT_EQ(UserData::getInstance()->getitem3(), 0);

  // The roulette cannot be closed; stopping it spends nothing; it closes 0.5 s after its result.
  auto* roulette = static_cast<TRoulettePopup*>(h->getRoulettePopup());
  h->onRoulette(nullptr);
  env.stepSeconds(0.5);
  EXPECT_TRUE(roulette->isShown());
  EXPECT_FALSE(roulette->getCloseButton()->isEnabled());
  tapNode(roulette->getCloseButton());
  EXPECT_TRUE(roulette->isShown());
  tapNode(roulette->getStopButton());
  env.stepSeconds(RoulettePopup::kRunOutSeconds + 0.1);
  const int kind = piece(0, 0)->getData()->kind;
  for (int c = 0; c < kPuzzleCols; ++c) EXPECT_EQ(piece(c, 4)->getData()->kind, kind);
  EXPECT_TRUE(roulette->isShown());
  env.stepSeconds(0.5);
  EXPECT_FALSE(roulette->isShown());
  EXPECT_EQ(UserData::getInstance()->getitem4(), 0);
}

}  // namespace
}  // namespace tw
