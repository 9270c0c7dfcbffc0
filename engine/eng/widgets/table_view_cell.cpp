/*
 * A new cell has no index and is anchored at its lower-left corner.
 */
#include "eng/widgets/table_view_cell.h"

namespace eng {

TableViewCell* TableViewCell::create() { return createObject<TableViewCell>(); }

TableViewCell::TableViewCell() : idx_(kNoIndex) { setAnchorPoint({0, 0}); }

}  // namespace eng
