/*
 * Runs a mail popup with two tabs, received mail and requests, each with its own list, table,
 * accept button and selected row. Showing the popup clears the selections and asks for the mail;
 * updateMail then copies both boxes from ManagerMail into the lists and shows the current tab
 * again. A tab's page is built the first time it is shown and is only hidden and shown after that.
 * At most one row per page is selected, -1 standing for none, and confirm hands the mail at that
 * place in the list to requestAcceptMail.
 */
#include "Popup/MailPopup.h"

#include "Network/ManagerMail.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/ScrollBar.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "Utils/NumberText.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"
#include "eng/widgets/table_view_cell.h"

namespace {

// What tells the two tabs apart.
struct TabLook {
  // The look of the tab whose page is open, since showTab sets that toggle to its untoggled state.
  const char* normal;
  // The look of the other tab, the one that can be tapped.
  const char* toggled;
  const char* pageFrame;
  eng::Vec2 tabCorner;
};

// Indexed by tab number, so the received mail's entry must stay at kReceive and the requests' at
// kRequest.
constexpr TabLook kLooks[2] = {
    {"ui_button_mail_recieve_001.png", "ui_button_mail_recieve_002.png", "ui_button_mail_recieve_003.png", {129, 697}},
    {"ui_button_mail_offer_001.png", "ui_button_mail_offer_002.png", "ui_button_mail_offer_003.png", {368, 697}},
};

}  // namespace

MailPopup* MailPopup::create() { return eng::createObject<MailPopup>(); }

MailPopup::MailPopup() : shownTab(kReceive), closeButton(nullptr), menu(nullptr), tabs{} {}

// The tables hold this object as data source and delegate. Clearing both keeps a table that is
// still alive from calling into a destroyed popup; a tab that was never shown has no table.
MailPopup::~MailPopup() {
  for (Page& page : pages) {
    if (!page.table) continue;
    page.table->setDataSource(nullptr);
    page.table->setDelegate(nullptr);
  }
}

bool MailPopup::init() {
  if (!LayerPopup::init()) return false;
  // The lists exist from the start, unlike the pages, because fill writes to both of them even
  // when a tab has not been shown.
  for (Page& page : pages) page.list = eng::ObjectArray::create();
  setShowTouchPriority(-149);
  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("UI_mail_box_001.png", {54, 787}), 0);
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 771}, this, &MailPopup::onClose);
  menu = eng::Menu::create({closeButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  for (int tab : {kReceive, kRequest}) {
    tabs[tab] = SpriteToggle::create();
    tabs[tab]->setImage(kLooks[tab].normal, kLooks[tab].toggled);
    tabs[tab]->addTarget(this, tab == kReceive ? &MailPopup::onReceive : &MailPopup::onRequest);
    tabs[tab]->setAnchorPoint({0, 0});
    tabs[tab]->setPosition(kLooks[tab].tabCorner);
    // Derived from the popup's priority, which is why setShowTouchPriority runs earlier in init:
    // -149 puts the tabs at -150.
    tabs[tab]->setTouchPriority(getShowTouchPriority() - 1);
    contentLayer->addChild(tabs[tab], 1);
  }
  shownTab = kReceive;
  return true;
}

void MailPopup::update(float) {}

void MailPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return;
  // Clears the selections of both pages, so a row chosen before the popup was closed is not still
  // chosen when it opens again.
  for (Page& page : pages) page.selection = -1;
  requestMailData();
}

void MailPopup::onReceive(eng::Object* sender) { showTab(kReceive, sender); }

void MailPopup::onRequest(eng::Object* sender) { showTab(kRequest, sender); }

void MailPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}

void MailPopup::onReceiveToggle(eng::Object* sender) { toggleRow(kReceive, sender); }

void MailPopup::onRequestToggle(eng::Object* sender) { toggleRow(kRequest, sender); }

void MailPopup::onReceiveConfirm(eng::Object*) { confirm(kReceive); }

void MailPopup::onRequestConfirm(eng::Object*) { confirm(kRequest); }

void MailPopup::setDataReceive() { fill(kReceive); }

void MailPopup::setDataRequest() { fill(kRequest); }

// The lists are refilled first, because showTab reloads the table. The null sender keeps the
// refresh silent.
void MailPopup::updateMail() {
  setDataReceive();
  setDataRequest();
  showTab(shownTab, nullptr);
}

// Builds the page of one tab. showTab calls it only while the page has no layer; a second call
// would add another layer on top of the first.
void MailPopup::createPage(int tab) {
  Page& page = pages[tab];
  page.layer = eng::Layer::create();
  page.layer->setPosition({0, 0});
  page.layer->addChild(PopupKit::frameAt(kLooks[tab].pageFrame, {82, 213}));
  page.accept = PopupKit::button("ui_button_accept_001.png", "ui_button_accept_002.png", {237, 134}, this,
                                 tab == kReceive ? &MailPopup::onReceiveConfirm : &MailPopup::onRequestConfirm,
                                 "ui_button_accept_002.png");
  eng::Menu* acceptMenu = eng::Menu::create({page.accept});
  acceptMenu->setPosition({0, 0});
  page.layer->addChild(acceptMenu);
  page.table = eng::TableView::create(this, {471, 429});
  page.table->setAnchorPoint({0, 0});
  page.table->setPosition({85, 261});
  page.table->setDirection(eng::ScrollView::Direction::Vertical);
  page.table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  page.table->setDelegate(this);
  page.layer->addChild(page.table);
  contentLayer->addChild(page.layer);
  page.table->reloadData();
  // The scroll bar is made from the table, so it comes after the table has its size, place and
  // direction and has been loaded.
  page.scrollBar = ScrollBar::creatScrollbar(page.table, 1);
}

void MailPopup::showTab(int tab, eng::Object* sender) {
  if (sender) UiSound::playButton();
  shownTab = tab;
  Page& page = pages[tab];
  // Has to precede the lines below, which use the accept button, the layer and the table without a
  // check.
  if (!page.layer) createPage(tab);
  page.accept->setEnabled(false);
  page.layer->setVisible(true);
  // Works because the two tab numbers are 0 and 1; a third tab would need another way to hide the
  // rest.
  const int other = 1 - tab;
  if (pages[other].layer) pages[other].layer->setVisible(false);
  tabs[tab]->setIsToggled(false);
  // The open tab cannot be tapped again; only the other one takes taps.
  tabs[tab]->setIsEnabled(false);
  tabs[other]->setIsToggled(true);
  tabs[other]->setIsEnabled(true);
  // A selection is a position in the list. After a refill the same position may hold another mail,
  // so it is dropped and accept stays disabled until a row is chosen.
  page.selection = -1;
  page.accept->setEnabled(false);
  page.table->reloadData();
}

// Selects the tapped row, or clears the selection when that row was already selected. With row 2
// selected, a tap on 5 updates cells 2 and 5 and leaves 5 selected; a second tap on 5 updates it
// once and disables accept.
void MailPopup::toggleRow(int tab, eng::Object* sender) {
  UiSound::playButton();
  Page& page = pages[tab];
  auto* node = dynamic_cast<eng::Node*>(sender);
  // The tapped control carries its row number as text in its user object; a sender without one
  // changes nothing beyond the click.
  const auto* name = node ? dynamic_cast<const eng::Text*>(node->userObject()) : nullptr;
  if (!name || !page.table) return;
  const int row = NumberText::toInt(name->str());
  const int previous = page.selection;
  page.selection = previous == row ? -1 : row;
  // The check keeps -1 from being cast to std::size_t, where it would become a huge index.
  if (previous >= 0) page.table->updateCellAtIndex(static_cast<std::size_t>(previous));
  if (previous != row) page.table->updateCellAtIndex(static_cast<std::size_t>(row));
  page.accept->setEnabled(page.selection >= 0);
}

void MailPopup::confirm(int tab) {
  UiSound::playButton();
  const Page& page = pages[tab];
  // Besides an empty selection this stops a position past the end, which is possible when the list
  // has become shorter since the row was tapped.
  if (page.selection < 0 || static_cast<std::size_t>(page.selection) >= page.list->count()) return;
  requestAcceptMail(page.list->at(static_cast<std::size_t>(page.selection)));
}

void MailPopup::fill(int tab) {
  ManagerMail* box = ManagerMail::sharedManager();
  eng::TextDictionary* mail = tab == kReceive ? box->getReceiveMail() : box->getRequestMail();
  eng::ObjectArray* list = pages[tab].list.get();
  // Emptied before the null check, so a box that is not there leaves an empty list and not the
  // previous mail.
  list->removeAll();
  if (!mail) return;
  // Positions follow the order of keys(), and the selected row is later used as an index into this
  // list.
  for (const std::string& key : mail->keys()) list->add(mail->find(key));
}

eng::Size MailPopup::tableCellSizeForIndex(eng::TableView* t, std::size_t) { return cellSizeForTable(t); }

// Rows are as wide as the table's view and share one fixed height, whatever their index.
eng::Size MailPopup::cellSizeForTable(eng::TableView* t) { return {t->viewSize().width, kRowHeight}; }

eng::TableViewCell* MailPopup::tableCellAtIndex(eng::TableView* t, std::size_t) { return t->dequeueCell(); }

std::size_t MailPopup::numberOfCellsInTableView(eng::TableView*) { return 0; }
