// The mail box popup: two tabs, received mail and offered mail, each a list with an accept button.
// No screen opens it; its lists come from the mail box, which the server never fills.
#pragma once

#include "UI/LayerPopup.h"
#include "eng/ptr.h"
#include "eng/widgets/table_view.h"

namespace eng {
class Menu;
class ObjectArray;
}  // namespace eng
class MyMenuItemSprite;
class ScrollBar;
class SpriteToggle;

class MailPopup : public LayerPopup, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  // The two tabs.
  static constexpr int kReceive = 0;
  static constexpr int kRequest = 1;
  // Height of a mail row.
  static constexpr float kRowHeight = 94;

  // A new popup (autoreleased); null when it cannot be made.
  static MailPopup* create();
  MailPopup();
  ~MailPopup() override;
  // The panel, the title, close and the two tabs; neither page is built yet.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing clears both selections and asks for the mail (which
  // does nothing).
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }
  // The click (taps only); the tab's page built or shown, the other hidden; the tabs' states;
  // no row selected.
  void onReceive(eng::Object* sender);
  void onRequest(eng::Object* sender);
  // The click, then the popup hides.
  void onClose(eng::Object* sender);
  // A row's button (its user object names the row): selects it, or clears the selection when it
  // was selected; the accept button is enabled while a row is selected.
  void onReceiveToggle(eng::Object* sender);
  void onRequestToggle(eng::Object* sender);
  // The click, then the selected mail accepted (which does nothing).
  void onReceiveConfirm(eng::Object* sender);
  void onRequestConfirm(eng::Object* sender);
  // The lists filled from the mail box; updateMail fills both and shows the current tab.
  void setDataReceive();
  void setDataRequest();
  void updateMail();
  void requestMailData() {}
  void requestAcceptMail(eng::Object* /*mail*/) {}

  // Lists: no rows, each 94 high and as wide as the list.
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

  int getShownTab() const { return shownTab; }
  // The tab's page (null until its first tap), its accept button, list, selected row and table.
  eng::Layer* getPage(int tab) const { return pages[tab].layer; }
  MyMenuItemSprite* getAcceptButton(int tab) const { return pages[tab].accept; }
  eng::ObjectArray* getList(int tab) const { return pages[tab].list.get(); }
  int getSelection(int tab) const { return pages[tab].selection; }
  eng::TableView* getTable(int tab) const { return pages[tab].table; }
  SpriteToggle* getTab(int tab) const { return tabs[tab]; }

 private:
  // One tab's page; the two differ only in their images and handlers.
  struct Page {
    eng::Layer* layer = nullptr;
    MyMenuItemSprite* accept = nullptr;
    eng::Ptr<eng::ObjectArray> list;
    int selection = -1;
    eng::TableView* table = nullptr;
    ScrollBar* scrollBar = nullptr;
  };
  void createPage(int tab);
  void showTab(int tab, eng::Object* sender);
  void toggleRow(int tab, eng::Object* sender);
  void confirm(int tab);
  void fill(int tab);

  int shownTab;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  SpriteToggle* tabs[2];
  Page pages[2];
};
