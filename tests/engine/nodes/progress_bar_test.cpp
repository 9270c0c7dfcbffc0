/*
 * Checks the outline a progress bar produces for straight bars and radial sweeps, then how the bar
 * follows its inner sprite and a running action. The tests read the outline through shape(), a
 * list of points in node space with the origin at the lower left, so no drawing is needed.
 * Straight bars are compared exactly against rectangles, while sweeps go through expectFan, which
 * allows for rounding. The frames registered in SetUp must exist before a test builds its sprite
 * from one of their names.
 */
#include "eng/progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "eng/actions/progress_to.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

using eng::ProgressBar;
using eng::Rect;
using eng::Vec2;

class ProgressBarTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    eng::testkit::addFrames({"bar.png", "bar_hurt.png"}, 100, 20);
    eng::testkit::addFrame("big.png", 40, 40);
  }
  // The type is set explicitly because a new ProgressBar starts as a radial sweep, which the
  // radial test below relies on.
  ProgressBar* bar(Vec2 midpoint, Vec2 rate) {
    ProgressBar* b = ProgressBar::create(eng::Sprite::createWithSpriteFrameName("bar.png"));
    b->setType(ProgressBar::Type::Bar);
    b->setMidpoint(midpoint);
    b->setBarChangeRate(rate);
    return b;
  }
};

// Runs counter-clockwise from the lower left. The order matters, since vectors compare element by
// element and a different starting corner would fail.
std::vector<Vec2> corners(Rect r) {
  return {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
}

TEST_F(ProgressBarTest, ABarShowsTheShareOfItsSpriteThatThePercentageSays) {
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    Rect shown;  // node space, of a 100 x 20 sprite
  };
  // On each axis the shown share is 1 - rate + rate * percent / 100, laid out around the midpoint.
  // A rate of 0 therefore shows the whole axis, and a rate of 0.5 at 0 percent already shows 50 of
  // 100 points. From the centre at 50 percent, 100 x 20 shrinks to 50 x 10 starting at (25, 5).
  const Case cases[] = {
      {"from the left, empty", {0, 0}, {1, 0}, 0, {}},
      {"from the left, half", {0, 0}, {1, 0}, 50, {0, 0, 50, 20}},
      {"from the left, full", {0, 0}, {1, 0}, 100, {0, 0, 100, 20}},
      {"from the right, half", {1, 0}, {1, 0}, 50, {50, 0, 50, 20}},
      {"upwards, half", {0, 0}, {0, 1}, 50, {0, 0, 100, 10}},
      {"upwards, full", {0, 0}, {0, 1}, 100, {0, 0, 100, 20}},
      {"from the centre both ways, half", {0.5f, 0.5f}, {1, 1}, 50, {25, 5, 50, 10}},
      {"half the rate across, empty", {0, 0}, {0.5f, 0}, 0, {0, 0, 50, 20}},
      {"above 100 is full", {0, 0}, {1, 0}, 180, {0, 0, 100, 20}},
      {"below 0 is empty", {0, 0}, {1, 0}, -5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressBar* b = bar(c.midpoint, c.rate);
    b->setPercentage(c.percent);
    EXPECT_GE(b->percentage(), 0);
    EXPECT_LE(b->percentage(), 100);
    // An empty bar must give no points at all, not four points that coincide.
    std::vector<Vec2> expected = c.shown.size.width > 0 ? corners(c.shown) : std::vector<Vec2>{};
    EXPECT_EQ(b->shape(), expected);
  }
}

// Fans compared point by point within float rounding of the sine and cosine.
void expectFan(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  // A size mismatch leaves this helper before the loop can index past the shorter list; the
  // calling test carries on with its next check.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
  }
}

TEST_F(ProgressBarTest, ARadialSweepRunsClockwiseFromTwelveOClock) {
  using Fan = std::vector<Vec2>;
  const Vec2 c(0.5f, 0.5f);
  expectFan(ProgressBar::radialFan(0, c), Fan{});
  // An eighth of a turn ends exactly on the corner (1, 1), so the corner is also the end point and
  // is not repeated. A full turn lists the start point (0.5, 1) again at its end, which closes the
  // fan.
  expectFan(ProgressBar::radialFan(0.125f, c), Fan{c, {0.5f, 1}, {1, 1}});
  expectFan(ProgressBar::radialFan(0.25f, c), Fan{c, {0.5f, 1}, {1, 1}, {1, 0.5f}});
  expectFan(ProgressBar::radialFan(0.5f, c), Fan{c, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}});
  expectFan(ProgressBar::radialFan(1, c), Fan{c, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}});
  // About the lower-left corner a quarter turn covers the whole square.
  expectFan(ProgressBar::radialFan(0.25f, Vec2(0, 0)), Fan{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // On a bar node the fan is in points.
  ProgressBar* b = ProgressBar::create(eng::Sprite::createWithSpriteFrameName("big.png"));
  // 25 percent is the quarter turn above scaled by the 40 x 40 sprite, so (0.5, 1) becomes (20,
  // 40).
  b->setPercentage(25);
  expectFan(b->shape(), Fan{{20, 20}, {20, 40}, {40, 40}, {40, 20}});
}

TEST_F(ProgressBarTest, TheContentSizeIsTheSpritesAndFollowsItsFrame) {
  ProgressBar* b = bar({0, 0}, {1, 0});
  EXPECT_EQ(b->contentSize(), eng::Size(100, 20));
  EXPECT_EQ(b->anchorPoint(), Vec2(0.5f, 0.5f));
  // The frame is swapped on the inner sprite, not through the bar, and the outline must use the
  // new size: half of 40 is 20 wide at the full height of 40.
  b->sprite()->setSpriteFrame("big.png");
  b->setPercentage(50);
  EXPECT_EQ(b->contentSize(), eng::Size(40, 40));
  EXPECT_EQ(b->shape(), corners({0, 0, 20, 40}));
  EXPECT_EQ(ProgressBar::create(nullptr)->shape(), std::vector<Vec2>{});
}

TEST_F(ProgressBarTest, ProgressActionsDriveThePercentage) {
  eng::Scene* scene = eng::Scene::create();
  ProgressBar* b = bar({0, 0}, {1, 0});
  scene->addChild(b);
  env.runScene(scene);
  b->setPercentage(20);
  // The action runs from the current 20 to 70 in half a second. After 0.25 seconds the value must
  // lie strictly between, and after 0.75 seconds it must rest exactly on 70 without overshooting.
  b->runAction(eng::ProgressTo::create(0.5f, 70));
  env.stepSeconds(0.25);
  EXPECT_GT(b->percentage(), 20);
  EXPECT_LT(b->percentage(), 70);
  env.stepSeconds(0.5);
  EXPECT_EQ(b->percentage(), 70);
  EXPECT_EQ(env.logCount("ProgressTo"), 0);
}

}  // namespace
