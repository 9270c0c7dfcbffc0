/*
 * Shows the rows of a data source along one axis and keeps cells just for the visible span.
 * reloadData() turns the source's sizes into running sums in starts_; placeCells() maps the scroll
 * offset to an index range in those sums, recycles what fell outside and asks the source for what
 * is missing, again at each scroll. Cells move between used_ (on show) and free_ (waiting for
 * dequeueCell()). A touch holds its cell in touched_ until it moves, ends or is cancelled, or the
 * cell is recycled.
 */
#include "eng/table_view.h"

#include <algorithm>

#include "eng/touch.h"

namespace eng {

TableViewCell* TableViewCell::create() { return createObject<TableViewCell>(); }

// The lower-left anchor makes the position from offsetFromIndex() the cell's corner.
TableViewCell::TableViewCell() : idx_(kNoIndex) { setAnchorPoint({0, 0}); }

TableView* TableView::create(TableViewDataSource* source, Size viewSize) {
  auto* t = new TableView();
  if (!t->initWithViewSize(viewSize, source)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

TableView::TableView() : source_(nullptr), tableDelegate_(nullptr), fillOrder_(VerticalFillOrder::BottomUp) {
  setDirection(Direction::Vertical);
}

TableView::~TableView() = default;

bool TableView::init() { return initWithViewSize({200, 200}, nullptr); }

bool TableView::initWithViewSize(Size viewSize, TableViewDataSource* source) {
  if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
  source_ = source;
  reloadData();
  return true;
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (fillOrder_ == order) return;
  fillOrder_ = order;
  reloadData();
}

void TableView::reloadData() {
  // Walks a copy, because recycle() erases from used_.
  for (Ptr<TableViewCell>& c : std::vector<Ptr<TableViewCell>>(used_)) recycle(c.get());
  used_.clear();
  // Cell i spans starts_[i] to starts_[i + 1]: heights 40, 60 and 50 give 0, 40, 100, 150.
  starts_.assign(1, 0);
  std::size_t count = source_ ? source_->numberOfCellsInTableView(this) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    Size s = source_->tableCellSizeForIndex(this, i);
    starts_.push_back(starts_.back() + (vertical() ? s.height : s.width));
  }
  const float total = starts_.back();
  Size view = viewSize();
  // The content is at least as large as the view, so a short top-down table still hangs from the
  // top: a total of 150 in a 200 high view gives 200, and a first cell of 40 sits at y 160.
  ScrollView::setContentSize(vertical() ? Size(view.width, std::max(total, view.height))
                                        : Size(std::max(total, view.width), view.height));
  // The first row starts at the top for top-down tables, at the left or bottom otherwise.
  if (vertical() && fillOrder_ == VerticalFillOrder::TopDown) {
    setContentOffset(minContainerOffset(), false);
  } else {
    setContentOffset(maxContainerOffset(), false);
  }
  placeCells();
}

Vec2 TableView::offsetFromIndex(std::size_t idx) const {
  if (idx + 1 >= starts_.size()) return {0, 0};
  float start = starts_[idx];
  if (!vertical()) return {start, 0};
  // y grows upwards while starts_ counts from the top, so the lower edge is the height minus the
  // cell's end: in 200, a cell from 40 to 100 lies at y 100.
  if (fillOrder_ == VerticalFillOrder::TopDown) return {0, containerSize().height - starts_[idx + 1]};
  return {0, start};
}

// The cell keeps the content of its former row, since recycling resets just its index and parent;
// the data source has to fill it anew.
TableViewCell* TableView::dequeueCell() {
  if (free_.empty()) return nullptr;
  Ptr<TableViewCell> c = free_.back();
  free_.pop_back();
  // Handed to the data source, which returns it to the table: an autoreleased reference keeps
  // it alive until then.
  c->retain();
  c->autorelease();
  return c.get();
}

TableViewCell* TableView::cellAtIndex(std::size_t idx) const {
  for (const Ptr<TableViewCell>& c : used_) {
    if (c->idx() == idx) return c.get();
  }
  return nullptr;
}

void TableView::recycle(TableViewCell* cell) {
  // The delegate is told first, while the cell still has its index and its parent.
  if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
  // Holds the cell while used_ and the parent let go of it, until free_ takes it.
  Ptr<TableViewCell> keep(cell);
  used_.erase(std::remove_if(used_.begin(), used_.end(), [cell](const Ptr<TableViewCell>& c) { return c.get() == cell; }),
              used_.end());
  if (touched_ == cell) touched_.reset();
  cell->removeFromParent(false);
  cell->setIdx(TableViewCell::kNoIndex);
  free_.push_back(keep);
}

void TableView::showCell(std::size_t idx) {
  if (!source_ || cellAtIndex(idx)) return;
  TableViewCell* cell = source_->tableCellAtIndex(this, idx);
  if (!cell) return;
  // A source may return a cell that still waits in free_; left there, it could be dequeued for
  // another row while on show.
  free_.erase(std::remove_if(free_.begin(), free_.end(), [cell](const Ptr<TableViewCell>& c) { return c.get() == cell; }),
              free_.end());
  cell->setIdx(idx);
  cell->setPosition(offsetFromIndex(idx));
  if (!cell->parent()) container()->addChild(cell);
  used_.emplace_back(cell);
}

void TableView::updateCellAtIndex(std::size_t idx) {
  if (idx + 1 >= starts_.size()) return;
  // Recycling comes first, as showCell() does nothing for an index that already has a cell.
  if (TableViewCell* old = cellAtIndex(idx)) recycle(old);
  showCell(idx);
}

void TableView::placeCells() {
  const std::size_t count = starts_.size() - 1;
  if (count == 0 || !container()) return;
  // The visible span along the axis, in container coordinates from the first cell.
  const Vec2 offset = contentOffset();
  const float scale = zoomScale();
  float from, to;
  if (vertical()) {
    // The offset is that of the container, so it goes negative as the content moves down: -100 at
    // scale 1 makes the view's bottom 100.
    float bottom = -offset.y / scale, top = bottom + viewSize().height / scale;
    if (fillOrder_ == VerticalFillOrder::TopDown) {
      float h = containerSize().height;
      from = h - top;
      to = h - bottom;
    } else {
      from = bottom;
      to = top;
    }
  } else {
    from = -offset.x / scale;
    to = from + viewSize().width / scale;
  }
  // Finds the first start beyond from; the cell before it holds from. With starts 0, 40, 100, 150
  // and from 50 that is index 2, so lo is 1. The total is left out of the search, which keeps lo
  // at the last cell even past the end.
  auto first = std::upper_bound(starts_.begin(), starts_.end() - 1, from);
  std::size_t lo = first == starts_.begin() ? 0 : static_cast<std::size_t>(first - starts_.begin()) - 1;
  // Extends to the last cell starting before to; one that starts exactly at to stays out.
  std::size_t hi = lo;
  while (hi + 1 < count && starts_[hi + 1] < to) ++hi;
  // Recycling before showing lets the rows coming in reuse the cells just freed.
  for (const Ptr<TableViewCell>& c : std::vector<Ptr<TableViewCell>>(used_)) {
    if (c->idx() < lo || c->idx() > hi) recycle(c.get());
  }
  for (std::size_t i = lo; i <= hi && i < count; ++i) showCell(i);
}

void TableView::didScroll() {
  placeCells();
  ScrollView::didScroll();
}

TableViewCell* TableView::cellAt(Vec2 world) const {
  for (const Ptr<TableViewCell>& c : used_) {
    // The hit area is the size the source reports, not the node's own; without a source it is
    // empty.
    Vec2 p = container()->convertToNodeSpace(world) - c->position();
    Size s = source_ ? source_->tableCellSizeForIndex(const_cast<TableView*>(this), c->idx()) : Size();
    if (Rect(0, 0, s.width, s.height).containsPoint(p)) return c.get();
  }
  return nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
  if (!ScrollView::onTouchBegan(touch)) return false;
  touched_ = cellAt(touch->location());
  if (touched_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touched_.get());
  return true;
}

void TableView::onTouchMoved(Touch* touch) {
  ScrollView::onTouchMoved(touch);
  // Once the touch counts as moved the cell is forgotten, so its release is no tap.
  if (touched_ && isTouchMoved()) {
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touched_.get());
    touched_.reset();
  }
}

void TableView::onTouchEnded(Touch* touch) {
  Ptr<TableViewCell> cell = touched_;
  touched_.reset();
  // Decided before the base class ends the touch, so that it rests on the state at the release.
  // The local reference keeps the cell alive through the callbacks.
  bool tap = cell && !isTouchMoved() && cellAt(touch->location()) == cell.get();
  ScrollView::onTouchEnded(touch);
  if (cell && tableDelegate_) {
    tableDelegate_->tableCellUnhighlight(this, cell.get());
    if (tap) tableDelegate_->tableCellTouched(this, cell.get());
  }
}

void TableView::onTouchCancelled(Touch* touch) {
  if (touched_ && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touched_.get());
  touched_.reset();
  ScrollView::onTouchCancelled(touch);
}

}  // namespace eng
