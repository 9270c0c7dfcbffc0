// A scroll view of rows (or columns) made on demand by a data source: only the cells in view
// exist, and the cells scrolled out are kept for reuse.
#pragma once

#include <cstddef>
#include <vector>

#include "eng/ptr.h"
#include "eng/widgets/scroll_view.h"
#include "eng/widgets/table_view_cell.h"

namespace eng {

class TableView;

// Tells the table how many cells it has, how big they are, and makes them.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // Size of the cell at idx, design points; by default cellSizeForTable's.
  virtual Size tableCellSizeForIndex(TableView* table, std::size_t idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  // Size of every cell, design points.
  virtual Size cellSizeForTable(TableView* table) {
    (void)table;
    return {0, 0};
  }
  // The cell to show at idx: a cell of table->dequeueCell() or a new one (null: none shown).
  virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) = 0;
  virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told of taps on cells and of their reuse, besides the scroll reports.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A tap (a touch that began and ended on the cell without scrolling the table).
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  // A touch began on the cell.
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  // That touch left it: it ended, or the table scrolled.
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  // The cell is about to leave the table for the reuse queue.
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
};

// Cells are laid along the scroll axis by index: left to right for a horizontal table; bottom to
// top or top to bottom for a vertical one. The container is as long as all cells together.
class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };

  // Autoreleased table of view `size` over cells of `source` (not owned), already laid out.
  static TableView* create(TableViewDataSource* source, Size size, Node* container = nullptr);
  TableView();
  ~TableView() override;
  bool init(TableViewDataSource* source, Size size, Node* container);

  void setDataSource(TableViewDataSource* source) { source_ = source; }
  TableViewDataSource* dataSource() const { return source_; }
  // Also the scroll delegate (not owned).
  void setDelegate(TableViewDelegate* delegate);
  TableViewDelegate* delegate() const { return tableDelegate_; }
  // Lays the cells out again when the order changes.
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder verticalFillOrder() const { return fillOrder_; }
  void setDirection(Direction direction) override;

  // Asks the data source again for the count, the sizes and the visible cells; the cells in use
  // go to the reuse queue first. The offset keeps its place from the start of the content.
  void reloadData();
  // A cell from the reuse queue (its index reset), or null when the queue is empty.
  TableViewCell* dequeueCell();
  // The cell shown at idx, or null when it is not in view.
  TableViewCell* cellAtIndex(std::size_t idx) const;
  // Asks the data source again for the cell at idx (the old one goes to the reuse queue).
  void updateCellAtIndex(std::size_t idx);
  // Cells in view, by index.
  const std::vector<Ptr<TableViewCell>>& cellsInUse() const { return used_; }
  std::size_t reusableCellCount() const { return freed_.size(); }
  // Number of cells, as last read from the data source.
  std::size_t cellCount() const { return count_; }

 protected:
  void onScroll() override;
  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;

 private:
  bool vertical() const { return direction() != Direction::Horizontal; }
  void updateContentSize();
  Vec2 cellOrigin(std::size_t idx) const;
  void placeCell(std::size_t idx);
  void recycle(std::size_t usedIndex);
  void layOutVisibleCells();
  TableViewCell* cellAtPoint(Vec2 world) const;
  void unhighlight();

  TableViewDataSource* source_;
  TableViewDelegate* tableDelegate_;
  VerticalFillOrder fillOrder_;
  std::size_t count_;
  std::vector<float> starts_;  // start of each cell along the axis from the content's start; count_ + 1
  std::vector<Ptr<TableViewCell>> used_;
  std::vector<Ptr<TableViewCell>> freed_;
  Ptr<TableViewCell> touched_;
  bool layingOut_;
  bool laidOut_;
};

}  // namespace eng
