/*
 * Drives a scroll view with offsets set from code and with synthetic touches, then reads the
 * result from the container's position, the view's state and the offsets reported to a delegate.
 * Nothing moves by itself: glides, coasting and the way back from an overpull advance only as the
 * tests step frames, so reads made before a step see the offset as the last call or touch left it.
 * The fixture builds a running scene for each test, and a derived fixture adds a menu button to
 * examine which of the two, menu or view, ends up owning a touch.
 */
#include "eng/widgets/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/menu_item_sprite.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "support/engine_test.h"

namespace {

using eng::ScrollView;
using eng::Size;
using eng::Vec2;

// Records the offset at every report.
struct OffsetRecorder : eng::ScrollViewDelegate {
  void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->contentOffset()); }
  std::vector<Vec2> offsets;
};

// A 200 x 300 view at (100, 100) of the scene over a 400 x 1000 container: offsets run from
// (-200, -700) to (0, 0).
class ScrollViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    scene = eng::Scene::create();
    view = ScrollView::create(Size(200, 300));
    view->container()->setContentSize(Size(400, 1000));
    view->setPosition(100, 100);
    view->setDelegate(&recorder);
    scene->addChild(view);
    env.runScene(scene);
  }

  // Needs at least one point. The release repeats the last point, so it adds no travel of its own:
  // the offset right after a drag is the finger's path alone, and coasting starts only with the
  // next stepped frame.
  void drag(std::vector<Vec2> points) {
    env.touchBegan(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) env.touchMoved(points[i]);
    env.touchEnded(points.back());
  }

  eng::Scene* scene = nullptr;
  ScrollView* view = nullptr;
  OffsetRecorder recorder;
};

TEST_F(ScrollViewTest, BoundsFollowTheViewAndTheContent) {
  // The lower bound is view size minus content size on each axis: 200 - 400 = -200 and 300 - 1000
  // = -700.
  EXPECT_EQ(view->minContainerOffset(), Vec2(-200, -700));
  EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
  // Content shorter than the view sits at its top and left.
  view->container()->setContentSize(Size(100, 120));
  // On y, 300 - 120 = 180 lifts the short content to the top; on x it stays at 0. Both bounds are
  // equal, so there is nowhere to scroll.
  EXPECT_EQ(view->minContainerOffset(), Vec2(0, 180));
  EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 180));
}

TEST_F(ScrollViewTest, AnOffsetSetAtOnceMovesTheContainerAndReportsEveryCall) {
  view->setContentOffset(Vec2(-50, -400));
  // The same offset again must still be reported, so a delegate cannot take a report to mean that
  // the offset changed.
  view->setContentOffset(Vec2(-50, -400));
  EXPECT_EQ(view->container()->position(), Vec2(-50, -400));
  EXPECT_EQ(recorder.offsets, (std::vector<Vec2>{{-50, -400}, {-50, -400}}));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetReportsEveryFrameAndEndsExactlyOnTarget) {
  view->setContentOffsetInDuration(Vec2(0, -600), 0.5f);
  EXPECT_TRUE(recorder.offsets.empty()) << "the glide starts in the next frame";
  // At 60 frames a second 0.5 s is 30 frames, one report for each.
  env.stepFrames(30);
  ASSERT_EQ(recorder.offsets.size(), 30u);
  // The glide runs from y 0 down to -600, so each report has to be strictly lower; an equal pair
  // would be a stalled frame.
  for (std::size_t i = 1; i < recorder.offsets.size(); ++i)
    EXPECT_LT(recorder.offsets[i].y, recorder.offsets[i - 1].y) << "frame " << i;
  EXPECT_EQ(view->contentOffset(), Vec2(0, -600));
  env.stepFrames(5);
  EXPECT_EQ(recorder.offsets.size(), 30u) << "nothing more once the glide has ended";
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, TheShortAnimatedFormGlidesToo) {
  view->setContentOffset(Vec2(0, -100), true);
  // The extra 0.05 s is about three frames of slack, so that rounding in the frame times cannot
  // leave the glide unfinished.
  env.stepSeconds(ScrollView::kGlideSeconds + 0.05);
  // A jump would report once; several reports show that the offset travelled.
  EXPECT_GT(recorder.offsets.size(), 3u);
  EXPECT_EQ(view->contentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetStaysWithinItsBounds) {
  struct Case {
    Vec2 wanted, got;
  };
  view->setBounceable(false);
  // Each axis is clamped to its own range: too high gives (0, 0), too low gives (-200, -700), and
  // an offset inside the range passes unchanged.
  for (const Case& c : {Case{{50, 80}, {0, 0}}, Case{{-900, -900}, {-200, -700}}, Case{{-10, -20}, {-10, -20}}}) {
    view->setContentOffset(c.wanted);
    EXPECT_EQ(view->contentOffset(), c.got);
  }
  // The glide starts from (-10, -20), left by the last case, and aims far above the upper bound of
  // 0.
  view->setContentOffsetInDuration(Vec2(0, 400), 0.2f);
  env.stepSeconds(0.3);
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0)) << "every frame of a glide is kept in bounds";
}

TEST_F(ScrollViewTest, WithBounceTheCodeMaySetAnyOffset) {
  // The fixture never switches bounce off, so this relies on it being on by default. No frame is
  // stepped before the check.
  view->setContentOffset(Vec2(30, 80));
  EXPECT_EQ(view->contentOffset(), Vec2(30, 80));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithTheFinger) {
  view->setContentOffset(Vec2(-100, -300));
  env.touchBegan(Vec2(200, 200));
  EXPECT_TRUE(view->isDragging());
  env.touchMoved(Vec2(190, 240));
  EXPECT_TRUE(view->isTouchMoved());
  // The content follows the finger one to one: it moved by (-10, +40), which takes (-100, -300) to
  // (-110, -260).
  EXPECT_EQ(view->contentOffset(), Vec2(-110, -260));
  env.touchMoved(Vec2(150, 250));
  // The second step is measured from the previous touch point, (-40, +10), and adds up to the same
  // place as the whole travel of (-50, +50).
  EXPECT_EQ(view->contentOffset(), Vec2(-150, -250));
  env.touchCancelled(Vec2(150, 250));
  EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ADirectionLimitsTheDragToItsAxis) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(-100, -300));
  env.touchBegan(Vec2(200, 200));
  env.touchMoved(Vec2(150, 260));
  // The finger moved by (-50, +60), but only the 60 counts: y goes from -300 to -240 and x keeps
  // its -100.
  EXPECT_EQ(view->contentOffset(), Vec2(-100, -240));
  env.touchCancelled(Vec2(150, 260));
  view->setDirection(ScrollView::Direction::Horizontal);
  env.touchBegan(Vec2(200, 200));
  env.touchMoved(Vec2(150, 260));
  // This drag begins at the (-100, -240) left by the first one, so now x takes the -50 and y
  // stays.
  EXPECT_EQ(view->contentOffset(), Vec2(-150, -240));
  env.touchCancelled(Vec2(150, 260));
}

TEST_F(ScrollViewTest, ASmallWobbleIsStillATap) {
  env.touchBegan(Vec2(200, 200));
  // A step of 3 across and 4 up is 5 points of travel, too short to become a drag.
  env.touchMoved(Vec2(203, 204));
  EXPECT_FALSE(view->isTouchMoved());
  env.touchEnded(Vec2(203, 204));
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
  // The touch must leave no trace at all: even a report of an unchanged offset would fail here.
  EXPECT_TRUE(recorder.offsets.empty());
}

TEST_F(ScrollViewTest, OnlyTouchesInsideAnEnabledVisibleViewAreTaken) {
  env.touchBegan(Vec2(99, 200));  // left of the view (it covers x 100..300, y 100..400)
  EXPECT_FALSE(view->isDragging());
  env.touchEnded(Vec2(99, 200));
  view->setTouchEnabled(false);
  env.touchBegan(Vec2(200, 200));
  EXPECT_FALSE(view->isDragging());
  env.touchEnded(Vec2(200, 200));
  // Touch is enabled again before hiding the view, so that the next refusal can come from
  // visibility alone.
  view->setTouchEnabled(true);
  view->setVisible(false);
  env.touchBegan(Vec2(200, 200));
  EXPECT_FALSE(view->isDragging());
  env.touchEnded(Vec2(200, 200));
  view->setVisible(true);
  env.touchBegan(Vec2(300, 400));  // the top-right corner counts
  EXPECT_TRUE(view->isDragging());
  env.touchEnded(Vec2(300, 400));
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEnds) {
  view->setBounceable(false);
  // 100 points down from the start offset stays well above the lower bound of -700, so the drag is
  // followed in full.
  drag({{200, 200}, {200, 150}, {200, 100}});
  EXPECT_EQ(view->contentOffset(), Vec2(0, -100));
  // Lets any coasting from the release run out; otherwise it could still move the content after
  // the offset is set back to 0.
  env.stepSeconds(1);
  view->setContentOffset(Vec2(0, 0));
  // The finger travels 200 up from offset 0, which is already the upper bound, so nothing of it
  // may show.
  drag({{200, 150}, {200, 250}, {200, 350}});
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, WithBounceADragPastTheEndGlidesBackOnRelease) {
  // With bounce the 110 points of travel are applied undamped, though the upper bound is 0.
  drag({{200, 150}, {200, 200}, {200, 260}});
  EXPECT_EQ(view->contentOffset(), Vec2(0, 110)) << "the finger may pull past the end";
  // Taken before stepping, so that only reports of the way back are counted below.
  std::size_t reports = recorder.offsets.size();
  env.stepSeconds(0.5);
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
  EXPECT_GT(recorder.offsets.size(), reports + 3) << "every frame of the way back is reported";
}

TEST_F(ScrollViewTest, AFlingCoastsToAStopWithinBounds) {
  view->setContentOffset(Vec2(0, -300));
  drag({{200, 150}, {200, 170}, {200, 190}});
  Vec2 released = view->contentOffset();
  EXPECT_EQ(released, Vec2(0, -260));
  env.stepFrames(5);
  // The finger was moving up when it let go, so y keeps rising from -260 without a touch.
  EXPECT_GT(view->contentOffset().y, released.y);
  env.stepSeconds(3);
  EXPECT_FALSE(view->isScrolling());
  Vec2 rest = view->contentOffset();
  // The resting place is checked only against the bounds, which leaves the deceleration free to be
  // tuned.
  EXPECT_LE(rest.y, 0);
  EXPECT_GE(rest.y, -700);
  // A new touch stops a coasting view where it is.
  drag({{200, 150}, {200, 170}, {200, 190}});
  env.stepFrames(2);
  env.touchBegan(Vec2(200, 200));
  // Read after the touch began, so the ten frames that follow must add nothing to the coast
  // already made.
  Vec2 held = view->contentOffset();
  env.stepFrames(10);
  EXPECT_EQ(view->contentOffset(), held);
  env.touchEnded(Vec2(200, 200));
}

TEST_F(ScrollViewTest, ADelegateMayClampTheOffsetFromInsideItsReport) {
  // A listener that keeps the bottom of the content on the view's bottom.
  struct Clamp : eng::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* v) override {
      ++calls;
      // The nested call reports again before the outer one returns. The recursion ends because
      // that second report sees y 0 and sets nothing: 356 gives one call, 0 the other.
      if (v->contentOffset().y > 0) v->setContentOffset(Vec2(0, 0));
    }
    int calls = 0;
  } clamp;
  view->setDelegate(&clamp);
  view->setContentOffset(Vec2(0, 356));
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
  EXPECT_EQ(clamp.calls, 2);
}

TEST_F(ScrollViewTest, ChildrenOfTheViewGoIntoTheContainer) {
  eng::Node* child = eng::Node::create();
  view->addChild(child, 3);
  EXPECT_EQ(child->parent(), view->container());
  EXPECT_EQ(child->zOrder(), 3);
  // Removal through the view has to reach the container as well, since the child is not a direct
  // child of the view.
  view->removeChild(child);
  EXPECT_EQ(view->container()->childCount(), 0u);
  // A new container replaces the old one and starts at offset (0, 0).
  eng::Layer* content = eng::Layer::create();
  content->setContentSize(Size(200, 600));
  view->setContainer(content);
  EXPECT_EQ(view->container(), content);
  EXPECT_EQ(content->parent(), view);
  // The bounds now come from the new content: 200 - 200 = 0 and 300 - 600 = -300.
  EXPECT_EQ(view->minContainerOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, TheViewRectFollowsTheViewInTheWorld) {
  eng::Node* holder = eng::Node::create();
  holder->setPosition(10, 20);
  // Holds a reference while the view has no parent; without it, leaving the scene could destroy
  // the view before the holder takes it.
  eng::Ptr<ScrollView> keep(view);
  view->removeFromParent(false);
  holder->addChild(view);
  scene->addChild(holder);
  EXPECT_EQ(view->viewRectInWorld(), eng::Rect(110, 120, 200, 300));
}

// A button of 100 x 50 in a menu: inside the view's container (at container point (100, 150),
// on screen at (200, 250) while the offset is (0, 0)) or, for the control case, beside the view.
class ScrollViewMenuTest : public ScrollViewTest {
 protected:
  void SetUp() override {
    ScrollViewTest::SetUp();
    // The frame has no texture; its 100 x 50 rect alone gives the button its touch area. It must
    // be registered before button() looks it up by name.
    eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(nullptr, eng::Rect(0, 0, 100, 50)),
                                                     "button.png");
  }
  // The position is in the space of whatever receives the menu: for the view that is its
  // container, so the button scrolls along with the content.
  eng::MenuItemSprite* button(eng::Node* parent, Vec2 at) {
    auto* item = eng::MenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button.png"), nullptr,
                                             [this](eng::Object*) { ++fired; });
    item->setPosition(at);
    parent->addChild(eng::Menu::create({item}));
    return item;
  }
  int fired = 0;
};

TEST_F(ScrollViewMenuTest, ADragFromAnItemInsideTheViewScrollsItWithoutFiring) {
  const struct {
    const char* name;
    float dy;  // finger travel up from the button's centre, design points
    bool fires;
    float offsetY;  // content offset after the release
  } cases[] = {
      {"a tap", 0, true, 0},
      {"a wobble within 10 points stays a tap", 10, true, 0},
      {"past 10 points the view takes the drag, from where the finger came down", -60, false, -60},
  };
  eng::MenuItemSprite* item = button(view, Vec2(100, 150));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the button back under the fixed start point (200, 250) for each case.
    view->setContentOffset(Vec2(0, 0));
    fired = 0;
    const Vec2 start(200, 250);
    env.touchBegan(start);
    EXPECT_TRUE(item->isSelected());
    // Two moves let the drag be taken over midway. At -60 the first already covers 30 points, and
    // the final offset of -60 shows that the 10 points of tolerance are not subtracted.
    env.touchMoved(start + Vec2(0, c.dy / 2));
    env.touchMoved(start + Vec2(0, c.dy));
    // Exactly one side owns the touch: as soon as the view drags, the menu has to drop its
    // selection, and so the release fires nothing.
    EXPECT_EQ(item->isSelected(), c.fires);
    EXPECT_EQ(view->isDragging(), !c.fires);
    env.touchEnded(start + Vec2(0, c.dy));
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(view->contentOffset().y, c.offsetY);
    env.stepSeconds(1);  // any glide after the release ends
  }
}

TEST_F(ScrollViewMenuTest, AMenuOutsideAScrollViewKeepsItsTouchAndFiresOverTheItem) {
  eng::MenuItemSprite* item = button(scene, Vec2(500, 250));
  env.touchBegan(Vec2(500, 250));
  // 15 points would be a drag inside the view, but here the finger is still over the button, which
  // spans y 225 to 275.
  env.touchMoved(Vec2(500, 265));
  EXPECT_TRUE(item->isSelected());
  env.touchEnded(Vec2(500, 265));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(recorder.offsets.size(), 0u);
}

TEST_F(ScrollViewMenuTest, AViewThatTakesNoTouchLeavesTheDragToTheMenu) {
  eng::MenuItemSprite* item = button(view, Vec2(100, 150));
  view->setTouchEnabled(false);
  env.touchBegan(Vec2(200, 250));
  // 20 points is past the tap tolerance, yet y 270 is still on the button, so the menu fires at
  // the release.
  env.touchMoved(Vec2(200, 270));
  EXPECT_TRUE(item->isSelected());
  env.touchEnded(Vec2(200, 270));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
}

}  // namespace
