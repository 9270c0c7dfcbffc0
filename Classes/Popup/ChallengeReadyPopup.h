// The start panel of the infinity mode: the best infinity score (or a message when there is none),
// a ranking list that stays empty, start (a heart behind the heart animation, then the infinity
// battle) and close.
#pragma once

#include <json/value.h>

#include "UI/LayerPopup.h"
#include "eng/ptr.h"
#include "eng/widgets/table_view.h"

namespace eng {
class BitmapLabel;
class Menu;
class ObjectArray;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;
class ScrollBar;

class ChallengeReadyPopup : public LayerPopup, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  // Height of a ranking row.
  static constexpr float kRowHeight = 87;

  // A new popup (autoreleased); null when it cannot be made.
  static ChallengeReadyPopup* create();
  ChallengeReadyPopup();
  ~ChallengeReadyPopup() override;
  // The panel with the best score read now, the ranking frame and list, start and close.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing also forgets the own rank and schedules
  // requestRankData once, one frame interval later.
  virtual void setShow(bool show);

  // Start: with a heart the heart animation, else the heart popup of the map. Once a start is
  // accepted, taps on start and close are ignored until the animation has ended.
  void onStart(eng::Object* sender);
  // The click, then the popup hides.
  void onClose(eng::Object* sender);
  // The heart animation, and what follows it: with a heart still held request 25, a heart spent
  // and the infinity battle; without, the heart popup.
  void actionHeart();
  void actionHeartEnd();

  // The ranking, which nothing fills: a reload of the list; the push setting flipped; a reply
  // other than the integer 0 empties the list.
  void updateUI();
  void updatePush();
  void reciveRankData();
  // Empty (the player's guest flag decides nothing).
  void requestRankData(float dt);
  void requestHeartFriend() {}

  // Ranking list: no rows, each 87 high and as wide as the list.
  eng::Size tableCellSizeForIndex(eng::TableView* table, std::size_t idx) override;
  eng::Size cellSizeForTable(eng::TableView* table) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, std::size_t idx) override;
  std::size_t numberOfCellsInTableView(eng::TableView* table) override;
  void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellHighlight(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellUnhighlight(eng::TableView*, eng::TableViewCell*) override {}
  void tableCellWillRecycle(eng::TableView*, eng::TableViewCell*) override {}
  void scrollViewDidScroll(eng::ScrollView*) override {}
  void scrollViewDidZoom(eng::ScrollView*) override {}

  int getOwnRank() const { return ownRank; }
  eng::BitmapLabel* getBestLabel() const { return bestLabel; }
  eng::TextLabel* getMessageLabel() const { return messageLabel; }
  eng::TableView* getTable() const { return table; }
  bool isStarting() const { return starting; }

 private:
  Json::Value rankReply;
  eng::Ptr<eng::ObjectArray> rankList;
  int ownRank;
  bool starting;
  MyMenuItemSprite* startButton;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  eng::TextLabel* messageLabel;
  eng::BitmapLabel* bestLabel;
  eng::TableView* table;
  ScrollBar* scrollBar;
};
