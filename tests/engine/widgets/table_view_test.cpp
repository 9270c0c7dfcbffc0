/*
 * Runs a table view against a data source that counts what it is asked for and what it has to
 * create. Each test scrolls, reloads or taps, then compares the rows in use, their cells' places
 * and those counters. Cells go round in a circle: a row leaving the view puts its cell into a
 * queue, and the data source takes it from there for a row coming in, so three cells serve the
 * whole table. Offsets are those of a scroll view, with y growing upwards, so a top-down table
 * starts at its most negative offset.
 */
#include "eng/widgets/table_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

// Rows of 100 x 50; counts the cells it had to make and records the taps and recycling.
struct Rows : eng::TableViewDataSource, eng::TableViewDelegate {
  Size cellSizeForTable(TableView*) override { return {100, 50}; }
  // Tries the queue first, so made rises only when no spare cell exists. The cell is returned
  // without index or position; the table fills in both.
  TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) override {
    asked.push_back(idx);
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      ++made;
    }
    return cell;
  }
  std::size_t numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->idx()); }
  // Reads the index during the call, while the cell still carries the row it is leaving.
  void tableCellWillRecycle(TableView*, TableViewCell* cell) override { recycled.push_back(cell->idx()); }

  std::size_t count = 10;
  int made = 0;
  std::vector<std::size_t> asked;
  std::vector<std::size_t> touched;
  std::vector<std::size_t> recycled;
};

// Indexes of the cells in use, and the place of each in the container.
std::set<std::size_t> shown(const TableView* table) {
  std::set<std::size_t> out;
  for (const auto& cell : table->cellsInUse()) out.insert(cell->idx());
  return out;
}

// A 100 x 120 table at (50, 100) of the scene: it shows two rows and a half.
class TableViewTest : public tw::EngineTest {
 protected:
  // Direction and fill order are set before the scene runs. The first cells exist on return
  // without a call to reloadData(), and the scene owns the table.
  TableView* make(TableView::Direction direction, TableView::VerticalFillOrder order) {
    scene = eng::Scene::create();
    TableView* table = TableView::create(&rows, Size(100, 120));
    table->setDirection(direction);
    table->setVerticalFillOrder(order);
    table->setDelegate(&rows);
    table->setPosition(50, 100);
    scene->addChild(table);
    env.runScene(scene);
    return table;
  }

  Rows rows;
  eng::Scene* scene = nullptr;
};

TEST_F(TableViewTest, OnlyTheCellsInViewExistPlacedByIndex) {
  struct Case {
    const char* name;
    TableView::Direction direction;
    TableView::VerticalFillOrder order;
    Vec2 startOffset;
    Vec2 cell0, cell1;
  };
  // Ten rows of 50 make 500 of content. Top-down starts at 120 - 500 = -380 with row 0 at 500 - 50
  // = 450; bottom-up has row 0 at 0. Horizontally the cells step by their width of 100.
  const Case cases[] = {
      {"top-down",
       TableView::Direction::Vertical,
       TableView::VerticalFillOrder::TopDown,
       {0, -380},
       {0, 450},
       {0, 400}},
      {"bottom-up", TableView::Direction::Vertical, TableView::VerticalFillOrder::BottomUp, {0, 0}, {0, 0}, {0, 50}},
      {"horizontal", TableView::Direction::Horizontal, TableView::VerticalFillOrder::TopDown, {0, 0}, {0, 0}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows = Rows();
    TableView* table = make(c.direction, c.order);
    EXPECT_EQ(table->contentOffset(), c.startOffset);
    EXPECT_EQ(table->container()->contentSize(),
              c.direction == TableView::Direction::Horizontal ? Size(1000, 120) : Size(100, 500));
    // A height of 120 reaches into a third row of 50. A width of 100 holds cell 0 exactly, and
    // cell 1, which only touches the edge at x 100, does not count as in view.
    std::set<std::size_t> expected =
        c.direction == TableView::Direction::Horizontal ? std::set<std::size_t>{0} : std::set<std::size_t>{0, 1, 2};
    EXPECT_EQ(shown(table), expected);
    EXPECT_EQ(table->container()->childCount(), expected.size());
    EXPECT_EQ(table->cellAtIndex(0)->position(), c.cell0);
    // The horizontal table has no cell 1 in use, so its position cannot be read.
    if (expected.count(1)) {
      EXPECT_EQ(table->cellAtIndex(1)->position(), c.cell1);
    }
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
  }
}

TEST_F(TableViewTest, CellsScrolledOutAreReusedForTheCellsScrolledIn) {
  TableView* table = make(TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
  ASSERT_EQ(rows.made, 3);
  TableViewCell* first = table->cellAtIndex(0);
  TableViewCell* second = table->cellAtIndex(1);
  // 100 further down the content: rows 2, 3 and 4 are in view.
  table->setContentOffset(Vec2(0, -280));
  // At -280 the view shows content y 280 to 400: row 2 is at 350, row 3 at 300, and row 4 at 250
  // is partly in. Row 1 starts at 400 and is just out.
  EXPECT_EQ(shown(table), (std::set<std::size_t>{2, 3, 4}));
  EXPECT_EQ(rows.recycled, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(rows.made, 3) << "rows 3 and 4 reuse the cells of rows 0 and 1";
  // Compared as a set, since which spare cell goes to which row is left open.
  std::set<TableViewCell*> reused{table->cellAtIndex(3), table->cellAtIndex(4)};
  EXPECT_EQ(reused, (std::set<TableViewCell*>{first, second}));
  EXPECT_EQ(table->cellAtIndex(3)->position(), Vec2(0, 300));
  EXPECT_EQ(table->reusableCellCount(), 0u);
  // The last rows: 7, 8, 9.
  table->setContentOffset(table->maxContainerOffset());
  EXPECT_EQ(shown(table), (std::set<std::size_t>{7, 8, 9}));
  // No row is shared between 2 to 4 and 7 to 9, so all three cells must be queued before the first
  // new row is asked for; otherwise a fourth would be made.
  EXPECT_EQ(rows.made, 3);
  env.stepFrames(2);  // cells in the queue and in use outlive the frame's pool
  EXPECT_EQ(table->cellAtIndex(9)->idx(), 9u);
}

TEST_F(TableViewTest, DequeueGivesAResetCellOrNothing) {
  TableView* table = make(TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
  // All three cells are in use at this point, so the queue is empty and the caller would have to
  // create one.
  EXPECT_EQ(table->dequeueCell(), nullptr);
  table->setContentOffset(table->maxContainerOffset());
  // With no rows left, the reload has to send every cell in use to the queue.
  rows.count = 0;
  table->reloadData();
  EXPECT_EQ(table->reusableCellCount(), 3u);
  TableViewCell* cell = table->dequeueCell();
  ASSERT_NE(cell, nullptr);
  // A spare cell carries neither its old row nor a parent, so it can be placed anew like a fresh
  // one.
  EXPECT_EQ(cell->idx(), TableViewCell::kNoIndex);
  EXPECT_EQ(cell->parent(), nullptr);
  EXPECT_EQ(table->reusableCellCount(), 2u);
}

TEST_F(TableViewTest, ReloadReadsTheCountAgainAndKeepsThePlaceFromTheTop) {
  TableView* table = make(TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
  table->setContentOffset(Vec2(0, -280));  // 100 below the top
  rows.count = 20;
  rows.asked.clear();
  table->reloadData();
  EXPECT_EQ(table->container()->contentSize(), Size(100, 1000));
  // The top of 20 rows lies at 120 - 1000 = -880; adding the 100 already scrolled gives -780.
  // Keeping the old -280 would have shown much later rows.
  EXPECT_EQ(table->contentOffset(), Vec2(0, -780)) << "still 100 below the top";
  EXPECT_EQ(shown(table), (std::set<std::size_t>{2, 3, 4}));
  EXPECT_EQ(rows.made, 3);
  // Fewer rows than the view holds: they sit at its top.
  rows.count = 2;
  table->reloadData();
  EXPECT_EQ(shown(table), (std::set<std::size_t>{0, 1}));
  // Two rows fill 100 of the 120, so 120 - 100 = 20 is the only offset possible and the earlier
  // scroll distance is dropped.
  EXPECT_EQ(table->contentOffset(), Vec2(0, 20));
  rows.count = 0;
  table->reloadData();
  EXPECT_TRUE(shown(table).empty());
  EXPECT_EQ(table->container()->childCount(), 0u);
}

TEST_F(TableViewTest, UpdateCellAtIndexAsksForThatCellAgain) {
  TableView* table = make(TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
  // Building the table already asked for rows 0 to 2; only requests from the updates should
  // remain.
  rows.asked.clear();
  table->updateCellAtIndex(1);
  table->updateCellAtIndex(42);  // no such row
  EXPECT_EQ(rows.asked, (std::vector<std::size_t>{1}));
  EXPECT_EQ(shown(table), (std::set<std::size_t>{0, 1, 2}));
  // The replaced cell is queued before the row is asked for again, so the data source gets a spare
  // one back.
  EXPECT_EQ(rows.made, 3);
}

TEST_F(TableViewTest, ATapOnACellReportsItsIndex) {
  make(TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown);
  // The view covers y 100..220 of the scene; row 0 is its top 50, row 1 the next 50.
  env.tap(Vec2(100, 200));
  // Row 0 spans y 170 to 220 and row 1 y 120 to 170, so the two taps land well inside different
  // rows.
  env.tap(Vec2(100, 150));
  EXPECT_EQ(rows.touched, (std::vector<std::size_t>{0, 1}));
  // A drag is no tap; nor is a touch outside the view.
  env.touchBegan(Vec2(100, 150));
  env.touchMoved(Vec2(100, 180));
  env.touchEnded(Vec2(100, 180));
  // y 230 is above the table's top edge at 220.
  env.tap(Vec2(100, 230));
  EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, ATapThatReloadsTheTableIsSafe) {
  struct Reloading : Rows {
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
      // Records first: after the reload this cell may belong to another row or to none, and its
      // index would no longer name the one tapped.
      Rows::tableCellTouched(table, cell);
      count = 1;
      table->reloadData();
    }
  } reloading;
  scene = eng::Scene::create();
  // Built by hand because make() ties the table to the fixture's own rows.
  TableView* table = TableView::create(&reloading, Size(100, 120));
  table->setDirection(TableView::Direction::Vertical);
  table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
  table->setDelegate(&reloading);
  table->setPosition(50, 100);
  scene->addChild(table);
  env.runScene(scene);
  env.tap(Vec2(100, 150));
  EXPECT_EQ(reloading.touched, (std::vector<std::size_t>{1}));
  // The tapped row 1 no longer exists, and the table must already show the new count when the tap
  // returns.
  EXPECT_EQ(shown(table), (std::set<std::size_t>{0}));
  env.stepFrames(2);
}

}  // namespace
