// What the monster book and the kill reward popup share: monster-book cells on a layer inside a
// scroll view, refreshed from the kill counts at each showing; hiding ends the popup (it removes
// its children and itself).
#pragma once

#include "UI/LayerPopup.h"
#include "eng/ptr.h"
#include "eng/widgets/scroll_view.h"

namespace eng {
class ObjectArray;
}  // namespace eng
class MonsterBookView;

class MonsterCellsPopup : public LayerPopup, public eng::ScrollViewDelegate {
 public:
  // The battle's monster sheets, "Game/monster_0.plist" to "Game/monster_7.plist".
  static constexpr int kMonsterSheets = 8;

  MonsterCellsPopup();
  ~MonsterCellsPopup() override;

  // The scroll view reports nothing to the popup.
  void scrollViewDidScroll(eng::ScrollView*) override {}
  void scrollViewDidZoom(eng::ScrollView*) override {}
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing refreshes the cells, hiding removes every child and
  // the popup itself.
  virtual void setShow(bool show);
  // Refreshes every cell from the current kill counts.
  void setMonsterData();

  eng::ObjectArray* getCells() const { return cells.get(); }
  eng::ScrollView* getScrollView() const { return scrollView; }

 protected:
  // The cell layer of contentSize and its scroll view of viewSize at corner, scrolling one way
  // without bounce, the popup its delegate (made by init, added by the popup); the monster sheets
  // that the cells' pictures come from are loaded first.
  void makeCellView(eng::Size contentSize, eng::Size viewSize, eng::ScrollView::Direction direction, eng::Vec2 corner);
  // A new cell of monster (1-based) kept in the cells list and put on the cell layer.
  MonsterBookView* addCell(int monster);

  eng::Ptr<eng::ObjectArray> cells;
  eng::Layer* cellLayer;
  eng::ScrollView* scrollView;
};
