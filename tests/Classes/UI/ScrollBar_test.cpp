/*
 * Checks a scroll indicator that measures a scroll view, attaches itself to that view's parent and
 * turns the content offset into a place on its track. The bar's length and its place both use the
 * ratio of view size to content size. After a change of offset the caller has to call
 * setBarRefresh, which moves the thumb and also brings it back if it has collapsed from idleness.
 * Types 1 and 2 are used for vertical views, 3 and 4 for horizontal ones.
 */
#include "UI/ScrollBar.h"

#include <gtest/gtest.h>

#include "eng/layer.h"
#include "eng/nine_slice_sprite.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "eng/widgets/scroll_view.h"
#include "support/engine_test.h"

namespace {

// A scroll view of `view` design points over content of `content`, at (50, 100)
// in a running scene.
class ScrollBarTest : public tw::EngineTest {
 protected:
  void SetUp() override { env.useProjectResources(); }
  // Each call builds a new holder and runs a new scene, so `holder` refers to the parent of the
  // latest view only.
  eng::ScrollView* makeView(eng::Size view, eng::Size content, bool vertical = true) {
    eng::Node* container = eng::Layer::create();
    // The bar's length and visibility are worked out from this size, so it has to be set before a
    // bar is created.
    container->setContentSize(content);
    eng::ScrollView* v = eng::ScrollView::create(view, container);
    v->setDirection(vertical ? eng::ScrollView::Direction::Vertical : eng::ScrollView::Direction::Horizontal);
    v->setPosition({50, 100});
    holder = eng::Layer::create();
    holder->addChild(v);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(holder);
    env.runScene(scene);
    return v;
  }
  eng::Node* holder = nullptr;
};

TEST_F(ScrollBarTest, TheBarsPlaceFollowsTheOffsetOverItsTrack) {
  eng::ScrollView* view = makeView({100, 400}, {100, 1600});
  ScrollBar* bar = ScrollBar::creatScrollbar(view, 1);
  ASSERT_NE(bar, nullptr);
  // The view shows 400 of 1600 points, a quarter, so the bar is a quarter of the 400-point track:
  // 400 * 400 / 1600 = 100.
  EXPECT_FLOAT_EQ(bar->getBarLength(), 100);
  EXPECT_EQ(bar->getBar()->contentSize(), eng::Size(10, 100));
  EXPECT_TRUE(bar->isVisible());
  struct Case {
    float offset, y;
  };
  // The place is the negated offset times 400 / 1600, so -1200 gives 300 and -600 gives 150. At
  // 300 the 100-point bar ends exactly at the track's 400. Zero comes after a non-zero case, so
  // the bar really has to move back.
  for (Case c : {Case{-1200, 300}, Case{0, 0}, Case{-600, 150}}) {
    view->setContentOffset({0, c.offset});
    bar->setBarRefresh(view);
    EXPECT_FLOAT_EQ(bar->getBar()->positionY(), c.y) << c.offset;
  }
}

TEST_F(ScrollBarTest, EachTypeSitsAtItsEdgeOfTheViewInTheViewsParent) {
  struct Case {
    int type;
    eng::Vec2 at;
  };
  // The view spans x 50 to 150 from y 100. Type 1 sits inside the right edge, 10 points in, and
  // type 2 starts on that edge at 150. Types 3 and 4 lie 6 points above and below the bottom edge.
  // The content is larger in both directions, so either orientation has something to scroll.
  for (Case c : {Case{1, {140, 100}}, Case{2, {150, 100}}, Case{3, {50, 106}}, Case{4, {50, 94}}}) {
    eng::ScrollView* view = makeView({100, 400}, {1600, 1600}, c.type <= 2);
    ScrollBar* bar = ScrollBar::creatScrollbar(view, c.type);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->position(), c.at) << c.type;
    EXPECT_EQ(bar->parent(), holder);
    EXPECT_EQ(holder->getChildByTag(ScrollBar::kTag), bar);
    EXPECT_EQ(bar->zOrder(), ScrollBar::kZOrder);
  }
}

TEST_F(ScrollBarTest, AShortComputedLengthKeepsTheImageLength) {
  eng::ScrollView* view = makeView({100, 100}, {100, 600});
  ScrollBar* bar = ScrollBar::creatScrollbar(view, 1);
  // The computed length is 100 * 100 / 600 = 16.667, less than the image's 20, so the drawn bar
  // stays 20 long while getBarLength still reports the computed value.
  EXPECT_NEAR(bar->getBarLength(), 16.667f, 1e-3f);
  EXPECT_EQ(bar->getBar()->contentSize(), eng::Size(10, 20));
  view->setContentOffset({0, -500});
  bar->setBarRefresh(view);
  // The place uses the same ratio without regard to the longer drawn bar: 500 * 100 / 600 =
  // 83.333.
  EXPECT_NEAR(bar->getBar()->positionY(), 83.333f, 1e-3f);
}

TEST_F(ScrollBarTest, ContentThatFitsTheViewHidesTheBar) {
  // Content of exactly the view's height, 400, already counts as fitting.
  for (float content : {400.0f, 300.0f}) {
    ScrollBar* bar = ScrollBar::creatScrollbar(makeView({100, 400}, {100, content}), 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << content;
  }
}

TEST_F(ScrollBarTest, APlaceOfExactlyZeroMovesAVerticalBarButNotAHorizontalOne) {
  ScrollBar* vertical = ScrollBar::creatScrollbar(makeView({100, 400}, {100, 1600}), 1);
  vertical->getBar()->setPositionY(50);
  vertical->setBarPosition(0);
  EXPECT_FLOAT_EQ(vertical->getBar()->positionY(), 0);
  ScrollBar* horizontal = ScrollBar::creatScrollbar(makeView({400, 100}, {1600, 100}, false), 3);
  horizontal->getBar()->setPositionX(50);
  horizontal->setBarPosition(0);
  EXPECT_FLOAT_EQ(horizontal->getBar()->positionX(), 50);
  // The horizontal scale is the same quarter, so -600 moves the bar to 600 * 400 / 1600 = 150.
  horizontal->setBarPosition(-600);
  EXPECT_FLOAT_EQ(horizontal->getBar()->positionX(), 150);
}

TEST_F(ScrollBarTest, TheBarCollapsesAfterTheDelayAndARefreshBringsItBack) {
  eng::ScrollView* view = makeView({100, 400}, {100, 1600});
  ScrollBar* bar = ScrollBar::creatScrollbar(view, 1);
  // The thumb is still at full width after 0.9 seconds and gone by 1.15. It collapses across its
  // thickness, which is x for a vertical bar and y for a horizontal one, while its length keeps
  // scale 1.
  env.stepSeconds(0.9);
  EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 1);
  env.stepSeconds(0.25);
  EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 0);
  EXPECT_FLOAT_EQ(bar->getBar()->scaleY(), 1);
  // Refreshing restarts the delay as well: the thumb is whole again 0.1 seconds later and
  // collapses once more when left alone.
  bar->setBarRefresh(view);
  env.stepSeconds(0.1);
  EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 1);
  env.stepSeconds(1.2);
  EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 0);
  ScrollBar* horizontal = ScrollBar::creatScrollbar(makeView({400, 100}, {1600, 100}, false), 4);
  env.stepSeconds(1.2);
  EXPECT_FLOAT_EQ(horizontal->getBar()->scaleX(), 1);
  EXPECT_FLOAT_EQ(horizontal->getBar()->scaleY(), 0);
}

TEST_F(ScrollBarTest, AViewWithoutAParentGetsNoBar) {
  // The bar is added to the view's parent, not to the view, so a view without one has nowhere to
  // put it. A null view is answered with null in the same way.
  eng::ScrollView* loose = eng::ScrollView::create({100, 400});
  EXPECT_EQ(ScrollBar::creatScrollbar(loose, 1), nullptr);
  EXPECT_EQ(ScrollBar::creatScrollbar(nullptr, 1), nullptr);
}

class ScrollBarImageTest : public tw::EngineTest {};

// This fixture doesn't load the project resources, so the bar image can't be found. The view has a
// parent here, which leaves the image as the reason for the null result, and the failure is logged
// once.
TEST_F(ScrollBarImageTest, WithoutItsImageNoBarIsMadeOrAttached) {
  eng::Node* holder = eng::Layer::create();
  eng::Node* container = eng::Layer::create();
  container->setContentSize({100, 1600});
  eng::ScrollView* view = eng::ScrollView::create({100, 400}, container);
  holder->addChild(view);
  EXPECT_EQ(ScrollBar::creatScrollbar(view, 1), nullptr);
  EXPECT_EQ(holder->getChildByTag(ScrollBar::kTag), nullptr);
  EXPECT_EQ(env.logCount("ornlibs/barV.png"), 1);
}

}  // namespace
