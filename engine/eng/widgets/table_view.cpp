/*
 * Shows the part of a long list that lies in view, asking the data source for cells and queueing
 * those scrolled away for reuse. reloadData() reads the count and sizes into starts_, the running
 * sums behind placement, the visible range and hit tests, then sets the offset. A scroll leads to
 * layOutVisibleCells(), which recycles cells outside the window and calls placeCell() for the
 * gaps. While the source makes a cell, layingOut_ holds off nested layouts.
 */
#include "eng/widgets/table_view.h"

#include <algorithm>

#include "eng/log.h"
#include "eng/touch.h"

namespace eng {

TableView* TableView::create(TableViewDataSource* source, Size size, Node* container) {
  return createObject<TableView>(source, size, container);
}

TableView::TableView()
    : source_(nullptr),
      tableDelegate_(nullptr),
      fillOrder_(VerticalFillOrder::BottomUp),
      count_(0),
      starts_(1, 0.0f),
      layingOut_(false),
      laidOut_(false) {}

TableView::~TableView() = default;

bool TableView::init(TableViewDataSource* source, Size size, Node* container) {
  if (!initWithViewSize(size, container)) return false;
  source_ = source;
  // The source is questioned here, before create() returns, so it must be ready to answer by then;
  // a null source gives an empty table.
  reloadData();
  return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  laidOut_ = false;  // back to the start of the content in the new order
  reloadData();
}

void TableView::setDirection(Direction direction) {
  if (direction == this->direction()) return;
  // The base class switches first because reloadData() measures along the new axis; the old offset
  // means nothing there, so laidOut_ is cleared.
  ScrollView::setDirection(direction);
  laidOut_ = false;
  reloadData();
}

void TableView::reloadData() {
  if (layingOut_) {
    log("TableView: reloadData from inside a cell request is ignored");
    return;
  }
  // The delegate and source calls below may drop the last outside reference to the table.
  Ptr<TableView> keep(this);
  unhighlight();
  while (!used_.empty()) recycle(used_.size() - 1);
  float oldHeight = container() ? container()->contentSize().height : 0;
  Vec2 old = contentOffset();
  updateContentSize();
  Vec2 offset;
  bool topDown = vertical() && fillOrder_ == VerticalFillOrder::TopDown;
  if (!laidOut_) {
    // A first layout shows the start of the content: its top when it is filled from the top.
    offset = topDown ? minContainerOffset() : Vec2(0, 0);
    laidOut_ = true;
  } else {
    // The same distance from the content's start as before (the top of a top-down table).
    float grown = container() ? container()->contentSize().height - oldHeight : 0;
    // Top-down rows hang from the content's top, so growth is subtracted: from 4000 to 4100 high,
    // offset -3400 becomes -3500 and the window still starts at row 0.
    offset = topDown ? Vec2(old.x, old.y - grown) : old;
  }
  // The offset passes through setContentOffset so the cells in view are made and the delegate told.
  ScrollView::setContentOffset(clampedOffset(offset));
}

void TableView::updateContentSize() {
  count_ = source_ ? source_->numberOfCellsInTableView(this) : 0;
  starts_.assign(count_ + 1, 0.0f);
  float along = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    Size s = source_->tableCellSizeForIndex(this, i);
    starts_[i] = along;
    // Negative sizes count as 0, so starts_ never decreases, as the binary searches require. Three
    // cells of 100 give 0, 100, 200, 300.
    along += std::max(vertical() ? s.height : s.width, 0.0f);
  }
  starts_[count_] = along;
  if (!container()) return;
  Size view = viewSize();
  container()->setContentSize(vertical() ? Size(view.width, along) : Size(along, view.height));
}

Vec2 TableView::cellOrigin(std::size_t idx) const {
  if (!vertical()) return {starts_[idx], 0};
  if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, starts_[idx]};
  float height = container() ? container()->contentSize().height : 0;
  // A cell is placed by its lower edge, which is where the next one starts when counted from the
  // top: row 0 of forty 100-point rows sits at 4000 - 100 = 3900.
  return {0, height - starts_[idx + 1]};
}

TableViewCell* TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  TableViewCell* cell = freed_.front().get();
  // The caller gets the cell autoreleased, like a new one; it lives until it is added.
  cell->retain();
  cell->autorelease();
  freed_.erase(freed_.begin());
  return cell;
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const {
  for (const Ptr<TableViewCell>& cell : used_)
    if (cell->idx() == idx) return cell.get();
  return nullptr;
}

// Sizes are not read again, so a cell whose length changed needs reloadData().
void TableView::updateCellAtIndex(std::size_t idx) {
  if (idx >= count_ || layingOut_) return;
  for (std::size_t i = 0; i < used_.size(); ++i)
    if (used_[i]->idx() == idx) {
      recycle(i);
      break;
    }
  placeCell(idx);
}

void TableView::recycle(std::size_t usedIndex) {
  // Holds the cell while it moves between the lists. The delegate calls come before reset(), so
  // they still see the cell's index.
  Ptr<TableViewCell> cell = used_[usedIndex];
  used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
  if (cell == touched_.get()) unhighlight();
  if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
  freed_.push_back(cell);
  cell->removeFromParent(true);
  cell->reset();
}

void TableView::placeCell(std::size_t idx) {
  if (!source_) return;
  // The source may call back into the table; with this set, reloadData(), updateCellAtIndex() and
  // onScroll() leave used_ alone.
  layingOut_ = true;
  Ptr<TableViewCell> cell = source_->tableCellAtIndex(this, idx);
  layingOut_ = false;
  if (!cell) return;
  // A cell handed out twice leaves its old index first.
  for (std::size_t i = 0; i < used_.size(); ++i)
    if (used_[i] == cell) {
      used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  // A cell the source returned without dequeuing it must leave the queue, or it could be handed
  // out again while shown.
  freed_.erase(std::remove(freed_.begin(), freed_.end(), cell), freed_.end());
  if (cell->parent() && cell->parent() != container()) {
    log("TableView: the cell for index %zu belongs to another node; not shown", idx);
    return;
  }
  cell->setIdx(idx);
  cell->setAnchorPoint({0, 0});
  cell->setPosition(cellOrigin(idx));
  if (!cell->parent()) container()->addChild(cell.get());
  // Inserting at the lower bound keeps used_ sorted by index.
  auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                             [](const Ptr<TableViewCell>& c, std::size_t i) { return c->idx() < i; });
  used_.insert(at, cell);
}

void TableView::onScroll() {
  if (!layingOut_) layOutVisibleCells();
}

void TableView::layOutVisibleCells() {
  if (!container() || count_ == 0) {
    while (!used_.empty()) recycle(used_.size() - 1);
    return;
  }
  Ptr<TableView> keep(this);
  // The window along the axis, measured from the content's start.
  Vec2 offset = contentOffset();
  Size view = viewSize();
  float from = 0, to = 0;
  if (!vertical()) {
    from = -offset.x;
    to = from + view.width;
  } else if (fillOrder_ == VerticalFillOrder::BottomUp) {
    from = -offset.y;
    to = from + view.height;
  } else {
    to = container()->contentSize().height + offset.y;
    from = to - view.height;
  }
  // First cell that ends after `from`, last that starts before `to`.
  auto first = std::upper_bound(starts_.begin() + 1, starts_.end(), from);
  std::size_t start = static_cast<std::size_t>(first - (starts_.begin() + 1));
  auto last = std::lower_bound(starts_.begin(), starts_.end() - 1, to);
  std::size_t end = static_cast<std::size_t>(last - starts_.begin());  // one past the last
  // Recycling comes before placing, so the cells just freed can serve the new rows. recycle()
  // shifts the next cell into slot i, hence no increment then.
  for (std::size_t i = 0; i < used_.size();) {
    std::size_t idx = used_[i]->idx();
    if (idx < start || idx >= end || idx >= count_)
      recycle(i);
    else
      ++i;
  }
  for (std::size_t idx = start; idx < end && idx < count_; ++idx)
    if (!cellAtIndex(idx)) placeCell(idx);
}

TableViewCell* TableView::cellAtPoint(Vec2 world) const {
  if (!container() || count_ == 0) return nullptr;
  // Cells are found by their span along the axis, whatever their content size.
  Vec2 p = container()->convertToNodeSpace(world);
  float along = !vertical()                                 ? p.x
                : fillOrder_ == VerticalFillOrder::BottomUp ? p.y
                                                            : container()->contentSize().height - p.y;
  if (along < 0 || along >= starts_[count_]) return nullptr;
  // The first start beyond the point belongs to the next cell: 250 finds 300 at index 3, so cell 2
  // is hit. A zero-length cell is passed over.
  auto next = std::upper_bound(starts_.begin(), starts_.end(), along);
  return cellAtIndex(static_cast<std::size_t>(next - starts_.begin()) - 1);
}

void TableView::unhighlight() {
  // Taken out of touched_ before the delegate is told, so a nested call does not report the same
  // cell twice.
  Ptr<TableViewCell> cell = std::move(touched_);
  if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::touchBegan(Touch* touch) {
  if (!ScrollView::touchBegan(touch)) return false;
  Ptr<TableView> keep(this);
  touched_ = cellAtPoint(touch->location());
  if (touched_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touched_.get());
  return true;
}

void TableView::touchMoved(Touch* touch) {
  Ptr<TableView> keep(this);
  ScrollView::touchMoved(touch);
  if (touched_ && isTouchMoved()) unhighlight();
}

void TableView::touchEnded(Touch* touch) {
  Ptr<TableView> keep(this);
  if (touched_ && !isTouchMoved()) {
    Ptr<TableViewCell> cell = touched_;
    unhighlight();
    // The unhighlight call may have made the delegate reload the table; a cell no longer in the
    // container gives no tap, nor does a release outside the view.
    if (tableDelegate_ && cell->parent() == container() && viewRectInWorld().containsPoint(touch->location()))
      tableDelegate_->tableCellTouched(this, cell.get());
  }
  unhighlight();
  ScrollView::touchEnded(touch);
}

void TableView::touchCancelled(Touch* touch) {
  Ptr<TableView> keep(this);
  unhighlight();
  ScrollView::touchCancelled(touch);
}

}  // namespace eng
