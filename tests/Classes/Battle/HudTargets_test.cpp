// The HUD's item operations that no button reaches, called directly: the target mode of the
// missile and anaesthetic items, their target buttons, shots and targets, and the roulette item
// spent without the roulette.
#include "hud_fixture.h"

namespace tw {
namespace {

class HudTargetsTest : public HudTest {
 protected:
  // The battle with the item tab open and the stage's first walker placed at (lane, row).
  GameHudLayer* openWithWalkerAt(int lane, int row) {
    GameHudLayer* h = battle();
    tapTab(h->getItemTab());
    EXPECT_EQ(enemyCount(), 1u);
    place(enemy(0), lane, row);
    return h;
  }
  using Operation = void (GameHudLayer::*)(eng::Object*);
  static constexpr Operation kTargetModes[] = {&GameHudLayer::onMissile, &GameHudLayer::onAnesthetic};
};

TEST_F(HudTargetsTest, TheTargetModePutsOneButtonOnEachMonsterOnTheFieldAndASecondCallTakesThemDown) {
  GameHudLayer* h = openWithWalkerAt(3, 6);
  for (Operation mode : kTargetModes) {
    (h->*mode)(nullptr);
    ASSERT_TRUE(h->isRocketMode());
    EXPECT_TRUE(h->getItemButton(GameHudLayer::kItemRocket)->isSelected());
    eng::Menu* overlay = h->getRocketOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->childCount(), 2u);  // one target and the caption
    eng::Node* target = laneButton(overlay, 3 + 100 * 6);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->position(), eng::Vec2(enemy(0)->positionX() + enemy(0)->contentSize().width / 2, 870 - 21 * 6));
    EXPECT_EQ(target->anchorPoint(), eng::Vec2(0.5f, 0));
    eng::Node* caption = overlay->children().back();
    EXPECT_EQ(caption->position(), eng::Vec2(53, 404));
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(caption)->isEnabled());
    (h->*mode)(nullptr);
    EXPECT_FALSE(h->isRocketMode());
    EXPECT_EQ(h->getRocketOverlay(), nullptr);
    EXPECT_EQ(UserData::getInstance()->getitem2(), 2);
    EXPECT_TRUE(useItemBodies().empty());
  }
}

TEST_F(HudTargetsTest, WithNoRocketTheTargetModeShowsEntry60AndAMonsterBehindTheSpawnLineGetsNoButton) {
  UserData::getInstance()->setitem2(0);
  GameHudLayer* h = openWithWalkerAt(2, 4);
  h->onMissile(nullptr);
  EXPECT_TRUE(messageShown(kMessages[1]));
  EXPECT_FALSE(h->isRocketMode());
  closeMessage();
  UserData::getInstance()->setitem2(1);
  place(enemy(0), 2, -1);
  h->onAnesthetic(nullptr);
  ASSERT_TRUE(h->isRocketMode());
  EXPECT_EQ(h->getRocketOverlay()->childCount(), 1u);  // the caption alone
  // The rocket button's own tap ends the target mode too.
  tapItem(GameHudLayer::kItemRocket);
  EXPECT_EQ(h->getRocketOverlay(), nullptr);
}

TEST_F(HudTargetsTest, TheMissileSpendsOneFliesToTheCellThenBlastsItAndShakesTheScene) {
  GameHudLayer* h = openWithWalkerAt(4, 8);
  h->onMissile(nullptr);
  eng::Node* target = laneButton(h->getRocketOverlay(), 4 + 100 * 8);
  ASSERT_NE(target, nullptr);
  tapNode(target);
  EXPECT_FALSE(h->isRocketMode());
  EXPECT_EQ(h->getRocketOverlay(), nullptr);
  EXPECT_EQ(UserData::getInstance()->getitem2(), 1);
  EXPECT_EQ(countText(GameHudLayer::kItemRocket), "1");
  EXPECT_EQ(useItemBodies(), std::vector<std::string>{useItemBody("id_item_2")});
  EXPECT_FALSE(h->getItemTab()->getShow());
  EXPECT_FALSE(game->isPaused());
  EXPECT_EQ(countCalls("battle_se_rocket_001.mp3"), 1);
  // The shot climbs from the fence line (408) to y 702 at 960 points in 1.1 s: about 0.34 s. At
  // its end the scene shakes and the monster on the cell is struck.
  int frames = 0;
  while (game->positionX() == 0 && frames < 60) {
    env.stepFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 0.34 * 60, 3);
  env.stepFrames(1);
  EXPECT_EQ(countCalls("battle_se_rocket_002.mp3"), 1);  // the explosion on the monster
  EXPECT_EQ(setup()->getITEM_MISSILE_X(), -1);           // the battlefield's step cleared the target
  env.stepSeconds(1.05);
  ASSERT_EQ(enemyCount(), 1u);
  EXPECT_FLOAT_EQ(enemy(0)->getDataEnemy()->hp, 0);  // a walker has 25 hp; the blast does 100
  env.stepSeconds(0.3);
  EXPECT_FLOAT_EQ(game->positionX(), 0);  // 12 shakes of 0.1 s
}

TEST_F(HudTargetsTest, TheAnaestheticSetsItsTargetAtOnceAndTheMonsterOnTheCellTakesIt) {
  GameHudLayer* h = openWithWalkerAt(1, 5);
  h->onAnesthetic(nullptr);
  eng::Node* target = laneButton(h->getRocketOverlay(), 1 + 100 * 5);
  ASSERT_NE(target, nullptr);
  h->onAnestheticItem(target);
  EXPECT_EQ(setup()->getITEM_ANESTHETIC_X(), 1);
  EXPECT_EQ(setup()->getITEM_ANESTHETIC_Y(), 5);
  EXPECT_EQ(UserData::getInstance()->getitem2(), 1);
  EXPECT_EQ(useItemBodies(), std::vector<std::string>{useItemBody("id_item_2")});
  env.stepFrames(1);
  EXPECT_EQ(setup()->getITEM_ANESTHETIC_X(), -1);  // the monster took the target
  env.stepSeconds(0.6);
  EXPECT_FLOAT_EQ(enemy(0)->getDataEnemy()->hp, 0);
  // A direct call with no rocket left spends nothing.
  UserData::getInstance()->setitem2(0);
  const std::size_t sent = useItemBodies().size();
  eng::Node* stray = eng::Node::create();
  stray->setTag(1 + 100 * 5);
  h->onMissileItem(stray);
  EXPECT_TRUE(messageShown(kMessages[1]));
  EXPECT_EQ(useItemBodies().size(), sent);
}

TEST_F(HudTargetsTest, TheSlotSpendsOneRouletteItemWithoutOpeningTheRoulette) {
  GameHudLayer* h = battle();
  tapTab(h->getItemTab());
  h->onRocket(nullptr);
  h->onSlot(nullptr);
  EXPECT_EQ(UserData::getInstance()->getitem4(), 1);
  EXPECT_EQ(countText(GameHudLayer::kItemRoulette), "1");
  EXPECT_FALSE(h->isRocketMode());
  EXPECT_FALSE(h->getRoulettePopup()->isShown());
  EXPECT_TRUE(useItemBodies().empty());  // the roulette item has no server id
  h->onSlot(nullptr);
  h->onSlot(nullptr);
  EXPECT_EQ(UserData::getInstance()->getitem4(), 0);
  EXPECT_TRUE(messageShown(kMessages[3]));
}

}  // namespace
}  // namespace tw
