/*
 * Drives a popup through setShow, whose two flags are shown and animated, and checks which touches
 * it swallows, how its content scales and what its delegate hears. The fixture lays a hidden popup
 * with one button over a screen that counts touches, then runs the scene. Tests step the clock
 * through the animations and read the counters, scale and visibility. Swallowing changes as soon
 * as setShow is called, while an animated close hides the popup only at its end.
 */
#include "UI/LayerPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/MyMenuItemSprite.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/menu.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

// Keeps the notifications as text in the order they came, so a test can compare the whole sequence
// at once; an action 3 would read "action 3".
class Recorder : public LayerPopupDelegate {
 public:
  void onShowPopup(LayerPopup*, bool shown) override { calls.push_back(shown ? "show" : "hide"); }
  void onPopupNextAction(LayerPopup*, int action) override { calls.push_back("action " + std::to_string(action)); }
  std::vector<std::string> calls;
};

// A screen whose whole area takes touches (counted), with a popup above it holding one button of
// 100 x 50 at corner (270, 455).
class LayerPopupTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // The frame must be registered before the sprite below is created by its name.
    eng::testkit::addFrame("button.png", 100, 50);
    scene = eng::Scene::create();
    screen = eng::Layer::create();
    scene->addChild(screen);
    eng::testkit::countTouches(screen, &belowTouches);
    popup = eng::createObject<LayerPopup>();
    popup->setDelegate(&recorder);
    popup->setVisible(false);
    auto* button = MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button.png"), nullptr, nullptr,
                                            [this](eng::Object*) { ++buttonTaps; });
    // The point is the button's lower-left corner, so the button spans x 270 to 370 and y 455 to
    // 505, and a tap at (320, 480) hits its middle.
    button->setPositionCenter({270, 455});
    popup->getContentLayer()->addChild(eng::Menu::create({button}));
    screen->addChild(popup, 10);
    env.runScene(scene);
  }
  // Counts every listener of the dispatcher, those of the screen and the button's menu included,
  // so tests compare it with an earlier reading and not with a fixed number.
  std::size_t listeners() const { return eng::Director::instance().eventDispatcher().listenerCount(); }

  eng::Scene* scene = nullptr;
  eng::Layer* screen = nullptr;
  LayerPopup* popup = nullptr;
  Recorder recorder;
  int belowTouches = 0;
  int buttonTaps = 0;
};

TEST_F(LayerPopupTest, AShownPopupSwallowsEveryTouchBelowWhileItsButtonsWork) {
  // This first tap proves that the screen does count touches; otherwise the unchanged 1 after the
  // show would prove nothing.
  env.tap({10, 10});
  EXPECT_EQ(belowTouches, 1);
  popup->setShow(true, true);
  // The opening takes 0.25 s to overshoot and 0.15 s to settle, so after 0.4 s the button stands
  // at full size.
  env.stepSeconds(0.4);
  for (eng::Vec2 p : {eng::Vec2(10, 10), eng::Vec2(320, 900), eng::Vec2(639, 0)}) env.tap(p);
  EXPECT_EQ(belowTouches, 1);
  env.tap({320, 480});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(belowTouches, 1);
}

TEST_F(LayerPopupTest, AnAnimatedCloseStopsSwallowingAtOnceAndHidesAfterAQuarterSecond) {
  popup->setShow(true, true);
  env.stepSeconds(0.4);
  popup->setShow(false, true);
  env.tap({10, 10});
  EXPECT_EQ(belowTouches, 1);
  EXPECT_TRUE(popup->isVisible());
  // The checks bracket the quarter second: still visible at 0.2 s, hidden at 0.3 s.
  env.stepSeconds(0.2);
  EXPECT_TRUE(popup->isVisible());
  env.stepSeconds(0.1);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FLOAT_EQ(popup->getContentLayer()->scale(), 0.0f);
}

TEST_F(LayerPopupTest, TwoShowsHoldOneListenerAndOneHideLeavesNone) {
  const std::size_t before = listeners();
  popup->setShow(true, true);
  popup->setShow(true, true);
  EXPECT_EQ(listeners(), before + 1);
  popup->setShow(false, false);
  EXPECT_EQ(listeners(), before);
  EXPECT_FALSE(popup->hasTouchListener());
  EXPECT_FALSE(popup->isVisible());
  popup->setShow(false, true);  // nothing to remove; still reported
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"show", "show", "hide", "hide"}));
}

TEST_F(LayerPopupTest, OpeningScalesTheContentFromHalfOverOneTenthBackToOne) {
  popup->setShow(true, true);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_FLOAT_EQ(popup->getContentLayer()->scale(), 0.5f);
  env.stepSeconds(0.25);
  EXPECT_NEAR(popup->getContentLayer()->scale(), 1.1f, 0.02f);
  env.stepSeconds(0.15);
  EXPECT_FLOAT_EQ(popup->getContentLayer()->scale(), 1.0f);
}

TEST_F(LayerPopupTest, ShowingDuringTheCloseAnimationKeepsThePopupVisibleAndSwallowing) {
  popup->setShow(true, true);
  env.stepSeconds(0.4);
  popup->setShow(false, true);
  env.stepSeconds(0.15);
  // The close is 0.15 s into its 0.25 s here, so its hide is still pending. The show must cancel
  // it, and the half second below runs well past the moment it would have fired.
  popup->setShow(true, false);
  env.stepSeconds(0.5);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->isShown());
  env.tap({10, 10});
  EXPECT_EQ(belowTouches, 0);
}

TEST_F(LayerPopupTest, AnUnanimatedShowKeepsTheScaleAnAnimatedCloseLeft) {
  popup->setShow(true, true);
  env.stepSeconds(0.4);
  popup->setShow(false, true);
  env.stepSeconds(0.3);
  // The close ended with the content at scale 0. An unanimated show leaves the scale alone,
  // whereas an animated one starts it again from 0.5.
  popup->setShow(true, false);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_FLOAT_EQ(popup->getContentLayer()->scale(), 0.0f);
}

class LayerPopupScreenTest : public tw::EngineTest {};

TEST_F(LayerPopupScreenTest, TheContentLayerSitsInTheVerticalMiddleOfTheVisibleArea) {
  struct Case {
    float frameHeight;
    float contentY;
  };
  // The content is laid out for a height of 960 and moves up by half of what is left over: (1136 -
  // 960) / 2 = 88. The frame size is set before the popup is created, because the popup takes its
  // size at creation.
  for (Case c : {Case{960, 0}, Case{1136, 88}}) {
    eng::Director::instance().setFrameSize({640, c.frameHeight});
    LayerPopup* popup = eng::createObject<LayerPopup>();
    EXPECT_FLOAT_EQ(popup->getContentLayer()->positionY(), c.contentY) << c.frameHeight;
    EXPECT_EQ(popup->contentSize().height, c.frameHeight);
    EXPECT_EQ(popup->opacity(), 128);
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->hasTouchListener());
  }
}

}  // namespace
