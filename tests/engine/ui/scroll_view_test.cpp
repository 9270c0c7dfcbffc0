/*
 * Drives scroll and table views with made-up touches and a stepped clock, and checks offsets and
 * callbacks rather than pixels. The fixture puts a view at (100, 100) in a running scene and
 * records the offsets its delegate hears about. The content offset is 0 when the content's bottom
 * meets the view's bottom, and grows more negative as the content moves down. The table tests
 * build on the same fixture and its drag helper, with a data source that counts the cells it
 * makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/scroll_view.h"
#include "eng/table_view.h"
#include "support/engine_test.h"

namespace {

using eng::ScrollView;
using eng::TableView;
using eng::Vec2;

struct RecordingDelegate : eng::ScrollViewDelegate {
  // One entry for each call, so tests can check both how often the delegate was told and the last
  // value it saw.
  std::vector<float> offsets;
  void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->contentOffset().y); }
  void scrollViewDidZoom(ScrollView*) override {}
};

class ScrollViewTest : public tw::EngineTest {
 protected:
  // A 200 x 200 vertical view at (100, 100) over a 200 x 1000 content.
  ScrollView* makeView() {
    ScrollView* v = ScrollView::create({200, 200});
    v->setDirection(ScrollView::Direction::Vertical);
    v->setContentSize({200, 1000});
    v->setPosition(100, 100);
    v->setDelegate(&delegate);
    auto* scene = eng::Scene::create();
    scene->addChild(v);
    env.runScene(scene);
    return v;
  }
  void drag(Vec2 from, Vec2 to, int steps = 5) {
    env.touchBegan(from);
    // The cast keeps the division from being done in integers, which would give 0 until the last
    // step. From 250 to 150 in five steps the finger passes 230, 210, 190, 170 and ends exactly on
    // 150.
    for (int i = 1; i <= steps; ++i) env.touchMoved(from + (to - from) * (static_cast<float>(i) / steps));
    env.touchEnded(to);
  }
  RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsEndsWhenNotBounceable) {
  ScrollView* v = makeView();
  v->setBounceable(false);
  // The lowest offset is the view's height less the content's: 200 - 1000 = -800.
  EXPECT_EQ(v->minContainerOffset(), Vec2(0, -800));
  drag({200, 250}, {200, 150});  // finger down by 100: the content follows
  EXPECT_NEAR(v->contentOffset().y, -100, 1);
  EXPECT_TRUE(v->isTouchMoved());
  // The finger moves up 140 from an offset of -100, which would give 40 without the limit.
  drag({200, 150}, {200, 290});  // back up past the bottom end: stops at 0
  EXPECT_EQ(v->contentOffset().y, 0);
  EXPECT_FALSE(delegate.offsets.empty());
  EXPECT_EQ(delegate.offsets.back(), 0);
  // A second without touches must change nothing: neither a spring nor leftover speed may move the
  // content.
  env.stepSeconds(1);
  EXPECT_EQ(v->contentOffset().y, 0);
  env.touchBegan({50, 50});  // outside the view: not its touch
  env.touchMoved({50, 150});
  env.touchEnded({50, 150});
  EXPECT_EQ(v->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetTellsTheDelegateEveryFrameAndEndsExactly) {
  ScrollView* v = makeView();
  v->setContentOffsetInDuration({0, -500}, 0.5f);
  EXPECT_EQ(v->contentOffset().y, 0) << "moves from the next frame on";
  env.stepSeconds(0.25);
  // Half the time has passed, where even motion would stand at -250. Being further along but not
  // at the end shows the easing.
  float half = v->contentOffset().y;
  EXPECT_LT(half, -250) << "eases out";
  EXPECT_GT(half, -500);
  env.stepSeconds(0.5);
  // Compared exactly, so the animation has to finish on its target and not merely near it.
  EXPECT_EQ(v->contentOffset().y, -500);
  EXPECT_GE(delegate.offsets.size(), 29u);
  std::size_t calls = delegate.offsets.size();
  env.stepFrames(5);
  EXPECT_EQ(delegate.offsets.size(), calls) << "no change, no call";
  // The plain setter needs no frame: the offset and the delegate's call are both there when it
  // returns.
  v->setContentOffset({0, -700});
  EXPECT_EQ(v->contentOffset().y, -700) << "set at once";
  EXPECT_EQ(delegate.offsets.back(), -700);
}

TEST_F(ScrollViewTest, BouncePastAnEndSpringsBackAndAFlingDecelerates) {
  ScrollView* v = makeView();
  drag({200, 150}, {200, 290});  // past the bottom end
  // The content may pass its end while the finger is down. Only the sign is checked, not how far
  // it follows.
  EXPECT_GT(v->contentOffset().y, 0);
  env.stepSeconds(1);
  EXPECT_EQ(v->contentOffset().y, 0) << "sprung back";
  // A quick flick down: the content goes on after the finger lifts, then stops.
  v->setContentOffset({0, -400});
  drag({200, 250}, {200, 200}, 2);
  float released = v->contentOffset().y;
  env.stepFrames(10);
  float later = v->contentOffset().y;
  // Further down means a smaller number, so at least 10 more points must have been covered in ten
  // frames.
  EXPECT_LT(later, released - 10);
  env.stepSeconds(3);
  EXPECT_FALSE(v->isScrolling());
  EXPECT_GE(v->contentOffset().y, -800);
}

// 100 rows of 50 points in a 200-point table; rows made on demand and reused.
struct Rows : eng::TableViewDataSource, eng::TableViewDelegate {
  // May be changed by a test, but the table takes the new number in only with reloadData().
  std::size_t count = 100;
  int made = 0;
  std::vector<std::string> events;
  eng::Size cellSizeForTable(TableView* t) override { return {t->viewSize().width, 50}; }
  eng::TableViewCell* tableCellAtIndex(TableView* t, std::size_t) override {
    // A used cell is asked for first and a new one made only when there is none, so made counts
    // creations and not rows shown. The index is ignored because the cells stay blank; idx() is
    // never set here, so the table has to fill it in.
    eng::TableViewCell* c = t->dequeueCell();
    if (!c) {
      c = eng::TableViewCell::create();
      ++made;
    }
    return c;
  }
  std::size_t numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, eng::TableViewCell* c) override { events.push_back("touched " + std::to_string(c->idx())); }
  void tableCellHighlight(TableView*, eng::TableViewCell* c) override { events.push_back("highlight " + std::to_string(c->idx())); }
  void tableCellUnhighlight(TableView*, eng::TableViewCell* c) override { events.push_back("unhighlight " + std::to_string(c->idx())); }
};

class TableViewTest : public ScrollViewTest {
 protected:
  TableView* makeTable() {
    TableView* t = TableView::create(&rows, {200, 200});
    t->setTableDelegate(&rows);
    // Puts row 0 at the top, so a fresh table begins at the offset -4800 and reaches its last row
    // at 0.
    t->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    t->setBounceable(false);
    t->setPosition(100, 100);
    auto* scene = eng::Scene::create();
    scene->addChild(t);
    env.runScene(scene);
    return t;
  }
  Rows rows;
};

TEST_F(TableViewTest, TopDownTableShowsTheFirstRowsAtTheTopAndReusesCells) {
  TableView* t = makeTable();
  EXPECT_EQ(t->containerSize().height, 5000);
  EXPECT_EQ(t->visibleCellCount(), 4u);
  ASSERT_NE(t->cellAtIndex(0), nullptr);
  EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 50}), Vec2(100, 300)) << "row 0 ends at the view's top";
  EXPECT_EQ(t->cellAtIndex(4), nullptr);
  // Scroll through the whole table: at most one row more than fit is ever made.
  for (int i = 1; i <= 40; ++i) t->setContentOffset({0, -4800.0f + 120 * i});
  EXPECT_LE(rows.made, 6);
  ASSERT_NE(t->cellAtIndex(99), nullptr);
  rows.count = 3;
  t->reloadData();
  EXPECT_EQ(t->visibleCellCount(), 3u);
  // Three rows need only 150 of the 200 points, yet they still hang from the top and do not sink
  // to the bottom.
  EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace({0, 50}), Vec2(100, 300));
}

TEST_F(TableViewTest, TapTouchesTheCellAndADragDoesNot) {
  makeTable();
  env.tap({150, 270});  // row 0 spans 250..300
  env.tap({150, 170});  // row 2
  // The highlight is taken back before the touch is reported, and a handler may rely on that
  // order.
  EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0", "highlight 2",
                                                  "unhighlight 2", "touched 2"}));
  rows.events.clear();
  drag({150, 170}, {150, 250});
  // The finger goes down on row 2 and highlights it, but moving 80 points turns the touch into a
  // scroll, so the highlight ends without a touch being reported.
  EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 2", "unhighlight 2"}));
}

}  // namespace
