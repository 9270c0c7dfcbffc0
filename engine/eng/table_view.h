// A scroll view of equal or varied rows (or columns) made by a data source on demand: only the
// cells in view exist; cells that leave are recycled for reuse through dequeueCell().
#pragma once

#include <vector>

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/scroll_view.h"

namespace eng {

class TableView;

// A row of a table; its index is set by the table.
class TableViewCell : public Node {
 public:
  static TableViewCell* create();
  TableViewCell();
  bool init() override { return true; }
  // Index of the row it shows (kNoIndex while recycled).
  std::size_t idx() const { return idx_; }
  void setIdx(std::size_t idx) { idx_ = idx; }
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

 private:
  std::size_t idx_;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // Size of the cell at idx (by default every cell has the table's cell size).
  virtual Size tableCellSizeForIndex(TableView* table, std::size_t idx) { return cellSizeForTable(table); }
  // Size of every cell, design points.
  virtual Size cellSizeForTable(TableView* /*table*/) { return {0, 0}; }
  // The cell for idx: a recycled one from dequeueCell() or a new one.
  virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t idx) = 0;
  virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A cell was tapped (released without the content having moved).
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
  virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
  // The cell is about to leave the view for the reuse queue.
  virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
  void scrollViewDidScroll(ScrollView* /*view*/) override {}
  void scrollViewDidZoom(ScrollView* /*view*/) override {}
};

class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };

  // Vertical table of viewSize over the data source's cells (reloaded at once).
  static TableView* create(TableViewDataSource* source, Size viewSize);
  TableView();
  ~TableView() override;
  bool init() override;
  bool initWithViewSize(Size viewSize, TableViewDataSource* source);

  void setDataSource(TableViewDataSource* source) { source_ = source; }
  TableViewDataSource* dataSource() const { return source_; }
  // The table delegate (also the scroll delegate).
  void setTableDelegate(TableViewDelegate* delegate);
  TableViewDelegate* tableDelegate() const { return tableDelegate_; }
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder verticalFillOrder() const { return fillOrder_; }

  // Asks the data source again for the count and sizes, recycles every cell, shows those in view.
  void reloadData();
  // A recycled cell, or null.
  TableViewCell* dequeueCell();
  // The cell showing idx, or null when it is not in view.
  TableViewCell* cellAtIndex(std::size_t idx) const;
  // Asks the data source for the cell of idx again.
  void updateCellAtIndex(std::size_t idx);
  // Cells showing now.
  std::size_t visibleCellCount() const { return used_.size(); }
  // Lower-left corner of cell idx in the container.
  Vec2 offsetFromIndex(std::size_t idx) const;

 protected:
  void didScroll() override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 private:
  bool vertical() const { return direction() != Direction::Horizontal; }
  void placeCells();
  void recycle(TableViewCell* cell);
  void showCell(std::size_t idx);
  TableViewCell* cellAt(Vec2 world) const;

  TableViewDataSource* source_;
  TableViewDelegate* tableDelegate_;
  VerticalFillOrder fillOrder_;
  // Start of each cell along the axis, and the total at the end (count + 1 values).
  std::vector<float> starts_;
  std::vector<Ptr<TableViewCell>> used_;
  std::vector<Ptr<TableViewCell>> free_;
  Ptr<TableViewCell> touched_;
};

}  // namespace eng
