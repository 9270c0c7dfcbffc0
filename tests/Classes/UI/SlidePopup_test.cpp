/*
 * Tests a panel that slides horizontally between a closed and an open x position when its tab is
 * tapped. A tap flips the state, swaps the tab's pictures, plays a sound and tells the delegate
 * while the slide has hardly begun; setShow called from code slides the panel too, but silently
 * and without the delegate. The fixture builds a left-edge panel in a running scene with a
 * listener that records each call together with the panel's x. Time has to be stepped before a
 * final position can be read.
 */
#include "UI/SlidePopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/UserData.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

class Listener : public SlidePopupDelegate {
 public:
  void onShow(SlidePopup* panel, bool open) override {
    // The position is recorded with the state, so a test can tell whether the call came before or
    // after the slide. The cast drops any fraction.
    calls.push_back((open ? "open at x " : "closed at x ") + std::to_string(static_cast<int>(panel->positionX())));
  }
  std::vector<std::string> calls;
};

// The cast is unchecked, so the node passed in has to be a sprite, as the tab's images are here.
std::string frameOf(eng::Node* image) { return static_cast<eng::Sprite*>(image)->frameName(); }

// The battle HUD's item tab: direction 0, closed at x -390, open at 0; tab 60 x 120, panel
// 450 x 300.
class SlidePopupTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // Frames 1 and 2 are the closed tab's normal and pressed pictures, 4 and 5 the open tab's.
    // Frame 3 is the panel itself and sets its content size.
    for (int n : {1, 2, 4, 5}) eng::testkit::addFrame("tab_00" + std::to_string(n) + ".png", 60, 120);
    eng::testkit::addFrame("tab_003.png", 450, 300);
    panel = SlidePopup::create();
    // The pattern is filled with a frame number, so 4 becomes tab_004.png.
    panel->setImgPath("tab_%03d.png");
    panel->setDirection(0);
    panel->setStartEndX(-390, 0);
    panel->setDelegate(&listener);
    panel->setPosition({-390, 200});
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(panel);
    env.runScene(scene);
  }
  void tapTab() {
    MyMenuItemSprite* tab = panel->getTabButton();
    // The point (30, 60) is the middle of the 60 x 120 tab. It is converted at each tap because
    // the tab moves with the panel.
    env.tap(tab->convertToWorldSpace({30, 60}));
  }
  std::vector<std::string> tabFrames() const {
    MyMenuItemSprite* tab = panel->getTabButton();
    return {frameOf(tab->normalImage()), frameOf(tab->selectedImage()), frameOf(tab->disabledImage())};
  }

  SlidePopup* panel = nullptr;
  Listener listener;
};

TEST_F(SlidePopupTest, TheClosedTabSticksOutAtTheScreenEdge) {
  EXPECT_EQ(panel->contentSize(), eng::Size(450, 300));
  // Half the tab's width plus the 390 points by which the panel is shifted off screen gives 420.
  // The tab's left edge is then at 390 in the panel, and 390 - 390 = 0 is the screen edge.
  EXPECT_FLOAT_EQ(panel->getTabButton()->positionX(), 30 + 390);
  EXPECT_EQ(panel->getTabButton()->boundingBox().origin.x + panel->positionX(), 0);
  EXPECT_EQ(tabFrames(), (std::vector<std::string>{"tab_001.png", "tab_002.png", "tab_001.png"}));
  EXPECT_FALSE(panel->getShow());
}

TEST_F(SlidePopupTest, ATapSlidesThePanelInThenTellsTheListenerAndASecondTapReverses) {
  tapTab();
  EXPECT_TRUE(panel->getShow());
  EXPECT_EQ(tabFrames(), (std::vector<std::string>{"tab_004.png", "tab_005.png", "tab_004.png"}));
  EXPECT_EQ(eng::testkit::audio().calls(),
            (std::vector<std::string>{"playEffect Sound/game_se_button_001.mp3 loop=0 -> 1"}));
  // The slide is over within 0.3 seconds and changes x alone; y stays at 200.
  env.stepSeconds(0.3);
  EXPECT_EQ(panel->position(), eng::Vec2(0, 200));
  tapTab();
  env.stepSeconds(0.3);
  EXPECT_EQ(panel->position(), eng::Vec2(-390, 200));
  EXPECT_EQ(tabFrames(), (std::vector<std::string>{"tab_001.png", "tab_002.png", "tab_001.png"}));
  // Told right after the tap, while the slide has just begun.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"open at x -390", "closed at x 0"}));
}

TEST_F(SlidePopupTest, ClosingFromTheCodeTellsNobodyAndPlaysNothing) {
  panel->setShow(true);
  env.stepSeconds(0.3);
  panel->setShow(false);
  env.stepSeconds(0.3);
  EXPECT_EQ(panel->positionX(), -390);
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_TRUE(eng::testkit::audio().calls().empty());
}

TEST_F(SlidePopupTest, ANewSlideReplacesTheRunningOneSoThePanelEndsAtItsTarget) {
  panel->setShow(true);
  env.stepSeconds(0.1);
  panel->setShow(false);
  // One running action means that the opening slide was stopped, not left to compete with the
  // closing one.
  EXPECT_EQ(panel->numberOfRunningActions(), 1u);
  env.stepSeconds(0.5);
  EXPECT_EQ(panel->positionX(), -390);
  panel->setShow(true);
  env.stepSeconds(0.2);
  // Asking for the same state halfway through a slide must still end at the open position, 0.
  panel->setShow(true);
  env.stepSeconds(0.5);
  EXPECT_EQ(panel->positionX(), 0);
}

TEST_F(SlidePopupTest, ADisabledTabIgnoresTapsAndEffectsOffMeansNoSound) {
  panel->setEnable(false);
  tapTab();
  EXPECT_FALSE(panel->getShow());
  panel->setEnable(true);
  UserData::getInstance()->setisSettingSoundEffect(false);
  // With sound effects switched off the tap itself keeps working; the panel opens in silence.
  tapTab();
  EXPECT_TRUE(panel->getShow());
  EXPECT_TRUE(eng::testkit::audio().calls().empty());
}

TEST_F(SlidePopupTest, TheRightEdgePanelKeepsItsTabAtItsOwnEdge) {
  SlidePopup* right = SlidePopup::create();
  right->setImgPath("tab_%03d.png");
  right->setDirection(1);
  right->setStartEndX(600, 190);
  // No shift is added for direction 1: the tab's centre is at half its width, so its left edge
  // lines up with the panel's own.
  EXPECT_FLOAT_EQ(right->getTabButton()->positionX(), 30);
  eng::Sprite* background = nullptr;
  // The background has no getter, so it is looked up by type among the children; the last sprite
  // found is the one checked.
  for (eng::Node* child : right->children())
    if (auto* s = dynamic_cast<eng::Sprite*>(child)) background = s;
  ASSERT_NE(background, nullptr);
  EXPECT_FLOAT_EQ(background->positionX(), -1);
}

}  // namespace
