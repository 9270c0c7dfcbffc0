// The HUD's item tab through taps: opening and closing pauses and resumes the battle, each item's
// use, spending, count and use-item report, the messages when none is held, and no use after the
// battle's end.
#include "Puzzle/DataPuzzlePiece.h"
#include "Puzzle/PuzzlePiece.h"
#include "hud_fixture.h"

namespace tw {
namespace {

class HudItemsTest : public HudTest {
 protected:
  // Leaves the battle paused with the board hidden, the state in which the item buttons are used.
  GameHudLayer* openItems() {
    GameHudLayer* h = battle();
    tapTab(h->getItemTab());
    return h;
  }
  float hp(int lane) const { return wall(lane)->getDataFence()->hp; }
  int kind(int c, int r) const { return board()->getPuzzlePiece(c, r)->getData()->kind; }
  // A snapshot of all 35 pieces, column by column, for comparing the board before and after a
  // step.
  std::vector<int> kinds() const {
    std::vector<int> all;
    for (int c = 0; c < 7; ++c)
      for (int r = 0; r < 5; ++r) all.push_back(kind(c, r));
    return all;
  }
};

TEST_F(HudItemsTest, TheItemTabPausesTheBattleAndHidesTheBoardWhichThenTakesNoTouch) {
  // Mode 0 has the running turn clock; in turn mode the count would stand still with or without a
  // pause and the test would prove nothing.
  UserData::getInstance()->setgamemode(0);
  GameHudLayer* h = battle();
  EXPECT_EQ(countText(GameHudLayer::kItemRepair), "2");
  tapTab(h->getItemTab());
  ASSERT_TRUE(h->getItemTab()->getShow());
  EXPECT_FLOAT_EQ(h->getItemTab()->positionX(), 0);
  EXPECT_TRUE(game->isPaused());
  // Read after the tab has opened, since turns may already have passed before the pause.
  const int turnAtPause = setup()->getCURRENT_TURN();
  env.stepSeconds(3);
  EXPECT_EQ(setup()->getCURRENT_TURN(), turnAtPause);  // the time-mode clock stands still
  // A drag over the hidden board swaps nothing.
  const std::vector<int> before = kinds();
  // Looks for a column whose right neighbour is of another kind, because swapping two equal pieces
  // would leave the snapshot unchanged. c stops at 5, so c + 1 stays within the seven columns.
  int c = 0;
  while (c < 5 && kind(c, 0) == kind(c + 1, 0)) ++c;
  const eng::Vec2 p = PuzzlePiece::getPiecePoint(c, 0) + eng::Vec2(37, 37);
  env.touchBegan(p);
  env.touchMoved(p + eng::Vec2(20, 0));
  env.touchMoved(p + eng::Vec2(40, 0));
  env.touchEnded(p + eng::Vec2(40, 0));
  env.stepSeconds(1);
  EXPECT_EQ(kinds(), before);
  tapTab(h->getItemTab());
  EXPECT_FALSE(h->getItemTab()->getShow());
  EXPECT_FALSE(game->isPaused());
  // Long enough for one turn of the clock and too short for two, so the battle has resumed and
  // made up none of the 3 s.
  env.stepSeconds(1.5);
  EXPECT_EQ(setup()->getCURRENT_TURN(), turnAtPause + 1);
}

TEST_F(HudItemsTest, RepairPutsLaneButtonsOverTheDamagedFencesAndSpendsOneOnTheChosenLane) {
  openItems();
  // The damage is written straight into the data; the tap on repair then decides from the hit
  // points which lanes get a button.
  wall(2)->getDataFence()->hp = 40;
  wall(5)->getDataFence()->hp = 70;
  tapItem(GameHudLayer::kItemRepair);
  ASSERT_TRUE(hud()->isRepairMode());
  eng::Menu* overlay = hud()->getRepairOverlay();
  ASSERT_NE(overlay, nullptr);
  for (int lane = 0; lane < 7; ++lane) {
    eng::Node* button = laneButton(overlay, lane);
    ASSERT_NE(button, nullptr);
    // All seven buttons exist and the whole fences' buttons are merely hidden, so laneButton()
    // finds one for every lane.
    EXPECT_EQ(button->isVisible(), lane == 2 || lane == 5) << lane;
    EXPECT_EQ(button->position(), eng::Vec2(BattleLayer::laneX(lane) - 5, 408));
  }
  // Entering the mode neither spends nor reports; both wait for the choice of a lane.
  EXPECT_TRUE(useItemBodies().empty());
  tapNode(laneButton(overlay, 2));
  EXPECT_FALSE(hud()->isRepairMode());
  // The overlay is gone after the choice, so the pointer taken above must not be used from here
  // on.
  EXPECT_EQ(hud()->getRepairOverlay(), nullptr);
  EXPECT_EQ(UserData::getInstance()->getitem1(), 1);
  EXPECT_EQ(countText(GameHudLayer::kItemRepair), "1");
  EXPECT_EQ(countCalls("battle_se_repair_001.mp3"), 1);
  EXPECT_EQ(useItemBodies(), std::vector<std::string>{useItemBody("id_item_1")});
  // Count, sound and report follow at once on the tap, but the hit points are restored by the
  // battlefield in a later frame. That works during the pause, which is still on at the end.
  env.stepFrames(2);
  EXPECT_FLOAT_EQ(hp(2), 100);
  EXPECT_FLOAT_EQ(hp(5), 70);  // only the chosen lane
  EXPECT_TRUE(hud()->getItemTab()->getShow());
  EXPECT_TRUE(game->isPaused());
}

TEST_F(HudItemsTest, ASecondTapOnRepairTakesTheLaneButtonsDownWithoutSpending) {
  openItems();
  wall(0)->getDataFence()->hp = 10;
  tapItem(GameHudLayer::kItemRepair);
  EXPECT_TRUE(hud()->isRepairMode());
  // The repair button is a switch: the mode it opened is closed by the same button, with the count
  // still at 2.
  tapItem(GameHudLayer::kItemRepair);
  EXPECT_FALSE(hud()->isRepairMode());
  EXPECT_EQ(hud()->getRepairOverlay(), nullptr);
  EXPECT_EQ(UserData::getInstance()->getitem1(), 2);
}

TEST_F(HudItemsTest, RepairWithEveryFenceWholeShowsEntry66AndSpendsNothing) {
  openItems();
  // Two repairs are held, so this message comes from the state of the fences and not from the
  // count.
  tapItem(GameHudLayer::kItemRepair);
  EXPECT_TRUE(messageShown("Every fence is whole"));
  EXPECT_FALSE(hud()->isRepairMode());
  EXPECT_EQ(UserData::getInstance()->getitem1(), 2);
  EXPECT_TRUE(useItemBodies().empty());
}

TEST_F(HudItemsTest, AnItemWithNoneLeftShowsItsMessageAndSpendsNothing) {
  struct Case {
    int item;
    const char* message;
  };
  const Case cases[] = {{GameHudLayer::kItemRepair, kMessages[0]},
                        {GameHudLayer::kItemRocket, kMessages[1]},
                        {GameHudLayer::kItemWind, kMessages[2]},
                        {GameHudLayer::kItemRoulette, kMessages[3]}};
  UserData* user = UserData::getInstance();
  user->setitem1(0);
  user->setitem2(0);
  user->setitem3(0);
  user->setitem4(0);
  openItems();
  // Makes a repair possible apart from the count, so the message for none held must win over the
  // look at the fences.
  wall(3)->getDataFence()->hp = 50;  // entry 59 even with a damaged fence
  for (const Case& c : cases) {
    tapItem(c.item);
    EXPECT_TRUE(messageShown(c.message)) << c.item;
    // Closed in every pass, so that the next message is due to its own tap and is not one left
    // standing.
    closeMessage();
    EXPECT_FALSE(hud()->getMessageDialog()->isShown());
  }
  EXPECT_FALSE(hud()->isRepairMode());
  EXPECT_FALSE(hud()->isRocketMode());
  EXPECT_FALSE(hud()->getRoulettePopup()->isShown());
  // No request for wind has reached the setup either, not just no spending.
  EXPECT_EQ(setup()->getITEM_WIND(), 0);
  EXPECT_TRUE(useItemBodies().empty());
  EXPECT_EQ(countText(GameHudLayer::kItemWind), "0");
}

TEST_F(HudItemsTest, NoRouletteLeftEndsTheRocketModeButNotTheRepairMode) {
  UserData::getInstance()->setitem4(0);
  openItems();
  tapItem(GameHudLayer::kItemRocket);
  ASSERT_TRUE(hud()->isRocketMode());
  // The tap is refused for want of a roulette, yet it still ends the open rocket mode. The second
  // half makes the same tap with the repair mode open, and that one stays.
  tapItem(GameHudLayer::kItemRoulette);
  EXPECT_FALSE(hud()->isRocketMode());
  closeMessage();
  // Without damage the repair tap would show a message and open no mode.
  wall(1)->getDataFence()->hp = 5;
  tapItem(GameHudLayer::kItemRepair);
  ASSERT_TRUE(hud()->isRepairMode());
  tapItem(GameHudLayer::kItemRoulette);
  EXPECT_TRUE(hud()->isRepairMode());
}

TEST_F(HudItemsTest, RocketLanePickClosesTheTabResumesAndFiresUpThatLaneAfterTheBanner) {
  openItems();
  tapItem(GameHudLayer::kItemRocket);
  ASSERT_TRUE(hud()->isRocketMode());
  eng::Menu* overlay = hud()->getRocketOverlay();
  ASSERT_NE(overlay, nullptr);
  for (int lane = 0; lane < 7; ++lane) {
    ASSERT_NE(laneButton(overlay, lane), nullptr);
    // Unlike repair, a rocket may go up any lane, so no button is hidden.
    EXPECT_TRUE(laneButton(overlay, lane)->isVisible());
    EXPECT_EQ(laneButton(overlay, lane)->position(), eng::Vec2(BattleLayer::laneX(lane) + 25, 408));
  }
  tapNode(laneButton(overlay, 5));
  EXPECT_FALSE(hud()->isRocketMode());
  EXPECT_EQ(hud()->getRocketOverlay(), nullptr);
  // The choice closes the tab and ends the pause, whereas a repair leaves both as they are.
  EXPECT_FALSE(hud()->getItemTab()->getShow());
  EXPECT_FALSE(game->isPaused());
  EXPECT_EQ(UserData::getInstance()->getitem2(), 1);  // spent before the rocket has flown
  EXPECT_EQ(countText(GameHudLayer::kItemRocket), "1");
  EXPECT_EQ(countCalls("battle_se_rocket_001.mp3"), 1);
  EXPECT_EQ(useItemBodies(), std::vector<std::string>{useItemBody("id_item_2")});
  // Nothing flies yet: the tap spends, sounds and reports, and the missile appears after about one
  // second of running battle.
  EXPECT_EQ(layer->getMissiles()->count(), 0u);
  env.stepSeconds(1.05);
  ASSERT_EQ(layer->getMissiles()->count(), 1u);
  auto* rocket = layer->getMissiles()->atAs<MissileObject>(0);
  EXPECT_EQ(rocket->getKind(), MissileObject::kKindRocket);
  EXPECT_FLOAT_EQ(rocket->positionX(), BattleLayer::laneX(5));
}

TEST_F(HudItemsTest, TwoRocketsWithinASecondGoUpTheirOwnLanes) {
  battle();
  game->readyRocket(1);
  env.stepSeconds(0.3);
  // The second call comes 0.3 s after the first, while that rocket still waits. If the lane were
  // kept in one shared place, both would go up lane 6.
  game->readyRocket(6);
  // 1.5 s after the first call and 1.2 s after the second, so both waits are over.
  env.stepSeconds(1.2);
  ASSERT_EQ(layer->getMissiles()->count(), 2u);
  std::vector<float> xs;
  for (std::size_t i = 0; i < 2; ++i) xs.push_back(layer->getMissiles()->atAs<MissileObject>(i)->positionX());
  EXPECT_EQ(xs, (std::vector<float>{BattleLayer::laneX(1), BattleLayer::laneX(6)}));
}

TEST_F(HudItemsTest, RepairEndsTheRocketModeAndTwoRocketTapsSpendNothing) {
  openItems();
  tapItem(GameHudLayer::kItemRocket);
  tapItem(GameHudLayer::kItemRocket);
  EXPECT_FALSE(hud()->isRocketMode());
  EXPECT_EQ(UserData::getInstance()->getitem2(), 2);
  tapItem(GameHudLayer::kItemRocket);
  // The rocket mode is open again at this point, and the damage lets the repair tap open its own
  // mode in place of it.
  wall(4)->getDataFence()->hp = 1;
  tapItem(GameHudLayer::kItemRepair);
  EXPECT_FALSE(hud()->isRocketMode());
  EXPECT_EQ(hud()->getRocketOverlay(), nullptr);
  EXPECT_TRUE(hud()->isRepairMode());
}

TEST_F(HudItemsTest, EachWindTapSpendsOneRestartsTheEffectAndSetsTheWind) {
  openItems();
  tapItem(GameHudLayer::kItemWind);
  EXPECT_EQ(setup()->getITEM_WIND(), 1);
  EXPECT_TRUE(hud()->getWindParticle()->isActive());
  tapItem(GameHudLayer::kItemWind);
  EXPECT_EQ(UserData::getInstance()->getitem3(), 0);
  EXPECT_EQ(countText(GameHudLayer::kItemWind), "0");
  // Two taps give two sounds, two reports and two spent items, though the wind value stays at 1.
  EXPECT_EQ(countCalls("game_se_puzzle_air_001.mp3"), 2);
  EXPECT_EQ(useItemBodies(), (std::vector<std::string>{useItemBody("id_item_3"), useItemBody("id_item_3")}));
  EXPECT_TRUE(hud()->getItemTab()->getShow());
  EXPECT_TRUE(game->isPaused());
  env.stepFrames(1);
  // The value is a request like the repair lane: the battlefield takes it in the next frame, even
  // during the pause.
  EXPECT_EQ(setup()->getITEM_WIND(), 0);  // the battlefield applied it once
}

TEST_F(HudItemsTest, RouletteSpinsFiveSecondsHandsItsKindToTheBoardThenClosesTheTabAndResumes) {
  openItems();
  tapItem(GameHudLayer::kItemRoulette);
  RoulettePopup* roulette = hud()->getRoulettePopup();
  ASSERT_TRUE(roulette->isShown());
  EXPECT_TRUE(hud()->isRouletteOpen());
  env.stepSeconds(0.5);
  tapNode(roulette->getStopButton());
  EXPECT_EQ(UserData::getInstance()->getitem4(), 1);
  // The item was spent by the tap on stop, not by opening the popup; the disabled button keeps a
  // second tap from spending another.
  EXPECT_FALSE(roulette->getStopButton()->isEnabled());
  env.stepSeconds(4.9);
  EXPECT_TRUE(roulette->isShown());
  // 4.9 + 0.2 s carries the spin past its five seconds. The board has its kind by then, and the
  // popup closes a moment later.
  env.stepSeconds(0.2);
  // Where the wheel stops is not fixed, so the expected kind is worked out from its final
  // rotation.
  const int picked = RoulettePopup::kindForAngle(static_cast<int>(roulette->getWheel()->rotation()) % 360);
  EXPECT_EQ(kinds(), std::vector<int>(35, picked));
  env.stepSeconds(0.3);
  EXPECT_FALSE(roulette->isShown());
  EXPECT_FALSE(hud()->isRouletteOpen());
  EXPECT_FALSE(hud()->getItemTab()->getShow());
  EXPECT_FALSE(game->isPaused());
  EXPECT_TRUE(useItemBodies().empty());  // the roulette reports nothing
}

TEST_F(HudItemsTest, OpeningTheMenuTabClosesTheItemTabEndsTheModeAndKeepsThePause) {
  openItems();
  tapItem(GameHudLayer::kItemRocket);
  // The pause passes from one tab to the other: closing the item tab must not resume the battle
  // while the menu tab is open.
  tapTab(hud()->getMenuTab());
  EXPECT_TRUE(hud()->getMenuTab()->getShow());
  EXPECT_FALSE(hud()->getItemTab()->getShow());
  EXPECT_FALSE(hud()->isRocketMode());
  EXPECT_TRUE(game->isPaused());
  tapTab(hud()->getMenuTab());
  EXPECT_FALSE(game->isPaused());
}

TEST_F(HudItemsTest, AfterTheBattleHasEndedTheItemButtonsDoNothing) {
  openItems();
  wall(0)->getDataFence()->hp = 10;
  tapItem(GameHudLayer::kItemRepair);
  // Fetched before the battle ends, so that a lane button of the open repair mode can be tapped
  // afterwards.
  eng::Node* repairLane = laneButton(hud()->getRepairOverlay(), 0);
  // Repair mode and roulette are both open when the battle ends, which covers the ways to spend
  // that had already begun.
  hud()->setItemRoulette(true);
  game->onGameEnd(false);
  ASSERT_TRUE(game->isGameEnded());
  tapNode(hud()->getRoulettePopup()->getStopButton());
  // Called directly, since the popup would otherwise wait for its own closing.
  hud()->getRoulettePopup()->onClose(nullptr);
  env.stepSeconds(0.3);
  tapNode(repairLane);
  // Runs over the four items by number, which needs their constants to be consecutive from repair
  // to roulette.
  for (int item = GameHudLayer::kItemRepair; item <= GameHudLayer::kItemRoulette; ++item) tapItem(item);
  UserData* user = UserData::getInstance();
  EXPECT_EQ(user->getitem1(), 2);
  EXPECT_EQ(user->getitem2(), 2);
  EXPECT_EQ(user->getitem3(), 2);
  EXPECT_EQ(user->getitem4(), 2);
  EXPECT_FALSE(hud()->getRoulettePopup()->isShown());
  EXPECT_EQ(setup()->getITEM_WIND(), 0);
  EXPECT_TRUE(useItemBodies().empty());
}

}  // namespace
}  // namespace tw
