// The popups that nothing opens: the slot machine's reel arithmetic, the starter pack's grant and
// the terms popup's text.
#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Popup/SlotmachinePopup.h"
#include "Popup/StarterPopup.h"
#include "Popup/TermPopup.h"
#include "UI/MyMenuItemSprite.h"

namespace {

using Reel = SlotmachinePopup::Reel;

Reel reel(float speed, float yA, float yB, float height = 450) {
  Reel r;
  r.speed = speed;
  r.strips[0] = {true, yA, height};
  r.strips[1] = {true, yB, height};
  return r;
}

TEST(SlotReelTest, EachReelStopsOnItsKindsRowOfTheStopTable) {
  EXPECT_EQ(SlotmachinePopup::stopY(1, 6), 40);
  EXPECT_EQ(SlotmachinePopup::stopY(2, 6), -335);
  EXPECT_EQ(SlotmachinePopup::stopY(3, 6), -260);
  const float reel1[] = {-335, -260, -185, -110, -35, 40};
  for (int kind = 1; kind <= 6; ++kind) {
    EXPECT_EQ(SlotmachinePopup::stopY(1, kind), reel1[kind - 1]);
    // Each next reel is the previous one shifted by one kind.
    EXPECT_EQ(SlotmachinePopup::stopY(2, kind), reel1[kind % 6]);
    EXPECT_EQ(SlotmachinePopup::stopY(3, kind), reel1[(kind + 1) % 6]);
  }
}

TEST(SlotReelTest, ASpinningReelRollsAtItsSpeedAndWrapsAStripAtMinusItsHeight) {
  Reel r = reel(20, 100, -440);
  EXPECT_FALSE(SlotmachinePopup::stepReel(r, 1, 0));
  EXPECT_EQ(r.strips[0].y, 80);
  EXPECT_EQ(r.strips[1].y, 450);  // -460 is at or below -450
  EXPECT_EQ(r.speed, 20);
  // Exactly minus the height wraps too.
  Reel edge = reel(10, -440, 0);
  SlotmachinePopup::rollReel(edge, 10);
  EXPECT_EQ(edge.strips[0].y, 450);
}

TEST(SlotReelTest, AStoppingReelSlowsToFiveAndStandsStillOnlyOnItsTarget) {
  // Already on the target: still at once, speed kept.
  Reel still = reel(12, 40, 300);
  EXPECT_TRUE(SlotmachinePopup::stepReel(still, 1, 6));
  EXPECT_EQ(still.speed, 12);
  EXPECT_EQ(still.strips[0].y, 40);
  // Slowing by 0.05 a frame.
  Reel slowing = reel(12, 100, 300);
  EXPECT_FALSE(SlotmachinePopup::stepReel(slowing, 1, 6));
  EXPECT_FLOAT_EQ(slowing.speed, 11.95f);
  // At 5 or less it moves at exactly 5 until a strip lands on the target.
  Reel slow = reel(5.02f, 60, 300);
  EXPECT_FALSE(SlotmachinePopup::stepReel(slow, 1, 6));
  EXPECT_EQ(slow.speed, 5);
  EXPECT_EQ(slow.strips[0].y, 55);
  int frames = 0;
  while (!SlotmachinePopup::stepReel(slow, 1, 6) && frames < 100) ++frames;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(slow.strips[0].y, 40);
  EXPECT_EQ(slow.speed, 5);
  // Strip B on the target stops the reel as well.
  Reel onB = reel(9, 0, -335);
  EXPECT_TRUE(SlotmachinePopup::stepReel(onB, 2, 6));
}

TEST(SlotReelTest, AMissingStripIsSkipped) {
  Reel none;  // as built: no strips, speed 0
  EXPECT_FALSE(SlotmachinePopup::stepReel(none, 1, 0));
  EXPECT_FALSE(SlotmachinePopup::stepReel(none, 1, 3));
  EXPECT_EQ(none.speed, 5);
  Reel one = reel(7, 10, 0);
  one.strips[1].present = false;
  one.strips[1].y = 40;  // a strip that is not there never stops the reel
  EXPECT_FALSE(SlotmachinePopup::stepReel(one, 1, 6));
  EXPECT_FLOAT_EQ(one.strips[0].y, 10 - 6.95f);
  EXPECT_EQ(one.strips[1].y, 40);
}

class ShopPeripheryTest : public tw::PopupTest {
 protected:
  void SetUp() override {
    tw::PopupTest::SetUp();
    eng::testkit::addArtFrames("frames-shop.txt");
  }
};

TEST_F(ShopPeripheryTest, TheSlotMachineAsBuiltSpinsNothingAndDrawsAKindOnStop) {
  SlotmachinePopup* slots = open(SlotmachinePopup::create());
  EXPECT_EQ(slots->getResultKind(), 0);
  EXPECT_EQ(slots->getSpeed(1), 0);
  slots->update(1.0f / 60);  // no strips: nothing moves, nothing reaches the board
  for (int i = 0; i < 50; ++i) {
    slots->onStop(nullptr);
    EXPECT_GE(slots->getResultKind(), 1);
    EXPECT_LE(slots->getResultKind(), 6);
  }
  slots->update(1.0f / 60);
  EXPECT_EQ(slots->getSpeed(1), 5);
  const int before = clicks();
  tapNode(slots->getCloseButton());
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(slots->isShown());
}

TEST_F(ShopPeripheryTest, TheStarterPackRaisesLowFencesToTwoAndAddsItsItemsEachTimeItIsGranted) {
  const int levels[] = {1, 1, 3, 2, 1, 6, 1};
  for (int fence = 0; fence < 7; ++fence) user()->setWallLevel(fence, levels[fence]);
  user()->setitem1(1);
  StarterPopup* starter = open(StarterPopup::create());
  starter->setStarterItem();
  const int expected[] = {2, 2, 3, 2, 2, 6, 2};
  for (int fence = 0; fence < 7; ++fence) EXPECT_EQ(user()->getWallLevel(fence), expected[fence]);
  EXPECT_EQ(user()->getitem1(), 11);
  EXPECT_EQ(user()->getitem2(), 5);
  EXPECT_EQ(user()->getitem3(), 5);
  EXPECT_EQ(user()->getitem4(), 1);
  EXPECT_TRUE(user()->getisStarterItem());
  starter->setStarterItem();
  EXPECT_EQ(user()->getitem1(), 21);
  // Buying asks nothing; closing is remembered for this run only.
  tapNode(starter->getBuyButton());
  EXPECT_TRUE(eng::testkit::hostCallLines("activityPointer").empty());
  tapNode(starter->getCloseButton());
  EXPECT_TRUE(setup()->getIS_POPUP_STARTER());
  EXPECT_FALSE(starter->isShown());
  env.restart();
  EXPECT_FALSE(DataGameSetup::sharedDataGameSetup()->getIS_POPUP_STARTER());
  EXPECT_EQ(UserData::getInstance()->getitem1(), 21);
  EXPECT_EQ(UserData::getInstance()->getWallLevel(0), 2);
}

TEST_F(ShopPeripheryTest, TheTermsPopupReadsItsTextAndAnEmptyFileGivesNone) {
  env.writeResource(TermPopup::kTermsFile, "Play fair.\n");
  TermPopup* terms = open(TermPopup::create());
  EXPECT_EQ(terms->getTermsText(), "Play fair.\n");
  tapNode(terms->getCloseButton());
  EXPECT_FALSE(terms->isShown());
  env.writeResource(TermPopup::kTermsFile, "");
  TermPopup* none = TermPopup::create();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->getTermsText(), "");
}

}  // namespace
