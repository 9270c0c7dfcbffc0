// The stage record box of the stage ready and result popups: the best score of
// a stage and, after a game, this game's score, each with thousands separators,
// on two tabs; below them a horizontal ranking table that holds no cell.
#pragma once

#include "UI/LayerView.h"
#include "eng/widgets/table_view.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng

class ScrollBar;
class SpriteToggle;

class RecordView : public LayerView, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  // A new record box; null on failure.
  static RecordView* create();

  RecordView();
  ~RecordView() override;
  // Boxes, tabs, table, labels and the table's bar; not shown, stage -1, show priority -149.
  bool init() override;
  // Shown: the bar back to its start, the first tab selected without a sound,
  // the rank request step scheduled once. Hidden: the table reloaded.
  void setShow(bool show) override;

  // The stage ready popup's form: the stage's best score (or string 155 when
  // there is none); the second tab hidden.
  void setSatgeNo(int stage);
  // The result popup's form: the best score as above and this game's score on
  // the second tab.
  void setSatgeNo(int stage, long score);
  // Tab handlers; a null sender is a call from the code (no sound, no scrolling
  // animation).
  void onFirst(eng::Object* sender);
  void onMe(eng::Object* sender);
  // Stores the priority; each tab gets it minus one. Nothing reads them.
  void setShowTouchPriority(int priority);
  // One-shot step after setShow(true): looks at the guest flag and does nothing
  // either way.
  void requestRankData(float dt);
  // Do nothing; nothing calls them.
  void reciveRankData() {}
  void onRequestHeart(eng::Object*) {}

  // Table data source: no cells.
  std::size_t numberOfCellsInTableView(eng::TableView* table) override;
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::Size tableCellSizeForIndex(eng::TableView* table, std::size_t idx) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, std::size_t idx) override;
  // Table delegate: nothing.
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellHighlight(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellUnhighlight(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellWillRecycle(eng::TableView*, eng::TableViewCell*) override {}
  void scrollViewDidScroll(eng::ScrollView*) override {}
  void scrollViewDidZoom(eng::ScrollView*) override {}

  // The stage last given, and the view's nodes (owned by the tree; the bar may be null).
  int getStage() const { return stage; }
  SpriteToggle* getFirstTab() const { return firstTab; }
  SpriteToggle* getSecondTab() const { return secondTab; }
  eng::TableView* getTable() const { return table; }
  ScrollBar* getScrollBar() const { return scrollBar; }
  eng::TextLabel* getGameScoreLabel() const { return gameScoreLabel; }
  eng::TextLabel* getBestScoreLabel() const { return bestScoreLabel; }

 private:
  // The best score of stage (1-based) with separators at size 90, or string 155
  // at size 40.
  void showBestScore(int stage);

  int stage;
  SpriteToggle* firstTab;
  SpriteToggle* secondTab;
  eng::TableView* table;
  ScrollBar* scrollBar;  // null when it could not be made
  eng::TextLabel* gameScoreLabel;
  eng::TextLabel* bestScoreLabel;
};
