/*
 * Tests a two-state button made of a base sprite and an overlay that shows while it is on. Touches
 * are matched against the base image when they begin, and the flip and the callback follow when
 * the touch ends. A counting layer beneath the toggle reveals whether a touch was swallowed or
 * passed through. Setting the state from code changes the look without calling back. The touch
 * listener follows the toggle in and out of the scene.
 */
#include "UI/SpriteToggle.h"

#include <gtest/gtest.h>

#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

// A screen that counts the touches reaching it, and above it a holder with one toggle of 100 x 50
// (overlay 120 x 70) whose lower-left corner is at (100, 100).
class SpriteToggleTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    eng::testkit::addFrame("off.png", 100, 50);
    eng::testkit::addFrame("on.png", 120, 70);
    scene = eng::Scene::create();
    eng::Layer* screen = eng::Layer::create();
    scene->addChild(screen);
    // The layer keeps a pointer to this counter, so the counter is a fixture member that lasts for
    // the whole test.
    eng::testkit::countTouches(screen, &belowTouches);
    holder = eng::Node::create();
    scene->addChild(holder);
    toggle = SpriteToggle::create();
    // The state is read inside the callback, so the recorded "on" or "off" proves that the flip
    // came first.
    toggle->addTarget([this](eng::Object* sender) {
      calls.push_back(sender == toggle ? (toggle->getIsToggled() ? "on" : "off") : "other");
    });
    toggle->setImage("off.png", "on.png");
    toggle->setAnchorPoint({0, 0});
    toggle->setPosition({100, 100});
    holder->addChild(toggle);
    env.runScene(scene);
  }

  eng::Scene* scene = nullptr;
  eng::Node* holder = nullptr;
  SpriteToggle* toggle = nullptr;
  std::vector<std::string> calls;
  int belowTouches = 0;
};

TEST_F(SpriteToggleTest, ATapFlipsTheStateAndThenCallsBack) {
  env.tap({150, 125});
  EXPECT_TRUE(toggle->getIsToggled());
  EXPECT_TRUE(toggle->getToggledSprite()->isVisible());
  // The base image disappears through opacity alone. The toggle has to remain a visible node,
  // because a hidden one lets touches through and could not be tapped off again.
  EXPECT_EQ(toggle->opacity(), 0);
  env.tap({150, 125});
  EXPECT_FALSE(toggle->getIsToggled());
  EXPECT_EQ(toggle->opacity(), 255);
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(belowTouches, 0);
}

TEST_F(SpriteToggleTest, AHiddenDisabledOrHiddenParentToggleLetsTheTouchThrough) {
  struct Case {
    const char* what;
    // A plain function pointer is enough here, since the lambdas below capture nothing and receive
    // both nodes as arguments.
    void (*apply)(SpriteToggle*, eng::Node*);
  };
  const Case cases[] = {
      {"toggle hidden", [](SpriteToggle* t, eng::Node*) { t->setVisible(false); }},
      {"parent hidden", [](SpriteToggle*, eng::Node* h) { h->setVisible(false); }},
      {"disabled", [](SpriteToggle* t, eng::Node*) { t->setIsEnabled(false); }},
  };
  for (const Case& c : cases) {
    // The same toggle serves each case, so the change made by the previous one is undone first;
    // otherwise a later case could pass because of an earlier setting.
    toggle->setVisible(true);
    holder->setVisible(true);
    toggle->setIsEnabled(true);
    belowTouches = 0;
    c.apply(toggle, holder);
    env.tap({150, 125});
    EXPECT_EQ(belowTouches, 1) << c.what;
    EXPECT_FALSE(toggle->getIsToggled()) << c.what;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(SpriteToggleTest, ATouchThatBeganInsideFlipsWhereverItEnds) {
  env.touchBegan({150, 125});
  // The finger leaves the toggle before it is lifted. The hit test belongs to the start of the
  // touch, so the flip still happens.
  env.touchMoved({500, 800});
  env.touchEnded({500, 800});
  EXPECT_TRUE(toggle->getIsToggled());
  EXPECT_EQ(calls, (std::vector<std::string>{"on"}));
}

// The base image covers x 100 to 200 and y 100 to 150, edges included, while the 120 x 70 overlay
// reaches further right and up. The single "off" comes from the corner tap; switching on from code
// adds no entry.
TEST_F(SpriteToggleTest, OnlyTheBaseImagesRectangleTakesTouches) {
  toggle->setIsToggled(true);  // the larger overlay shows
  env.tap({201, 125});         // on the overlay, just right of the base image
  env.tap({150, 151});         // just above it
  EXPECT_EQ(belowTouches, 2);
  env.tap({200, 150});  // the corner itself is inside
  EXPECT_EQ(belowTouches, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"off"}));
}

TEST_F(SpriteToggleTest, SettingTheStateStopsTheOwnersActionsAndResetsTheScale) {
  toggle->runAction(eng::FadeTo::create(1, 10));
  toggle->runAction(eng::ScaleTo::create(1, 2));
  env.stepSeconds(0.5);
  // The toggle is already off, yet the call still cancels the half-finished fade and scaling and
  // puts the scale back to 1.
  toggle->setIsToggled(false);
  EXPECT_EQ(toggle->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(toggle->scale(), 1.0f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SpriteToggleTest, TheListenerLivesOnlyWhileTheToggleIsInTheScene) {
  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
  const std::size_t with = events.listenerCount();
  // Removing the toggle drops its parent's reference, so this pointer keeps it alive until it is
  // added again.
  eng::Ptr<SpriteToggle> keep(toggle);
  toggle->removeFromParent(false);
  EXPECT_EQ(events.listenerCount(), with - 1);
  env.tap({150, 125});
  EXPECT_EQ(belowTouches, 1);
  // Adding it back must register the touch listener again, bringing the count to what it was at
  // the start.
  holder->addChild(toggle);
  EXPECT_EQ(events.listenerCount(), with);
}

class SpriteToggleImageTest : public tw::EngineTest {};

TEST_F(SpriteToggleImageTest, OnWithoutAnOverlayShowsNothing) {
  SpriteToggle* t = SpriteToggle::create();
  // No images were set, so there is no overlay to show. Switching on still makes the base
  // transparent, and the null overlay has to be tolerated.
  t->setIsToggled(true);
  EXPECT_EQ(t->opacity(), 0);
  EXPECT_EQ(t->getToggledSprite(), nullptr);
  EXPECT_TRUE(t->getIsEnabled());
}

TEST_F(SpriteToggleImageTest, TheOverlayCoversTheBaseImageFromItsLowerLeftCorner) {
  // Both pictures have the same size here, so an overlay placed at the lower-left corner must
  // cover the base exactly, from (0, 0) to (100, 50).
  eng::testkit::addFrame("off.png", 100, 50);
  eng::testkit::addFrame("on.png", 100, 50);
  SpriteToggle* t = SpriteToggle::create();
  t->setImage("off.png", "on.png");
  EXPECT_EQ(t->frameName(), "off.png");
  eng::Sprite* overlay = t->getToggledSprite();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->frameName(), "on.png");
  EXPECT_EQ(overlay->boundingBox(), eng::Rect(0, 0, 100, 50));
  EXPECT_FALSE(overlay->isVisible());
}

}  // namespace
