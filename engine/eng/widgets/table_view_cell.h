// One row (or column) of a table view, reused for other indexes as the table scrolls.
#pragma once

#include <cstddef>

#include "eng/node.h"

namespace eng {

class TableViewCell : public Node {
 public:
  // Index of a cell that shows no row.
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  // Autoreleased empty cell (anchor (0, 0), no index).
  static TableViewCell* create();
  TableViewCell();
  bool init() override { return true; }

  // Index of the row the cell shows, kNoIndex when it shows none.
  std::size_t idx() const { return idx_; }
  void setIdx(std::size_t idx) { idx_ = idx; }
  // Called when the table takes the cell back for reuse: it shows no row any more.
  virtual void reset() { idx_ = kNoIndex; }

 private:
  std::size_t idx_;
};

}  // namespace eng
