/*
 * Shows a stage's best score and the score of a game in one panel with two tabs. setSatgeNo fills
 * the labels, setShow opens the panel on the first tab, and onFirst and onMe switch between the
 * labels, which share one place. The horizontal table and its scroll bar are built too, but the
 * table reports no cells. init must run before the other calls, because they use the nodes it
 * makes.
 */
#include "UI/RecordView.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "UI/ScrollBar.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "Utils/Macros.h"
#include "eng/director.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

constexpr float kScoreSize = 90;
constexpr float kNoRecordSize = 40;
constexpr int kNoRecordText = 155;

eng::Sprite* box(const char* frame, eng::Vec2 corner) {
  eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
  s->setAnchorPoint({0, 0});
  s->setPosition(corner);
  return s;
}

// Both score labels are made here with the same position and box, so they would overlap if the
// tabs did not keep one of them hidden.
eng::TextLabel* scoreLabel() {
  eng::TextLabel* l = eng::TextLabel::create("", "font.ttf", kScoreSize, {500, 150}, eng::TextHAlignment::Center,
                                             eng::TextVAlignment::Center);
  l->setTextColor(eng::Color4B(255, 255, 255, 255));
  l->setAnchorPoint({0.5f, 0});
  l->setPosition({320, 50});
  return l;
}

SpriteToggle* tab(RecordView* view, void (RecordView::*handler)(eng::Object*), const char* normal, const char* toggled,
                  eng::Vec2 corner) {
  SpriteToggle* t = SpriteToggle::create();
  t->addTarget(view, handler);
  t->setImage(normal, toggled);
  t->setAnchorPoint({0, 0});
  t->setPosition(corner);
  return t;
}

// "%ld" of value with thousands separators.
std::string grouped(long value) {
  // A 64-bit long needs at most 20 characters with its sign, plus the end mark, so 32 bytes are
  // enough.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%ld", value);
  // The returned array belongs to the caller and is freed with delete[] by the pointer; the text
  // is copied into the result string before that happens.
  std::unique_ptr<const char[]> text(util_add_comma_to_num(digits, 1024));
  return text.get();
}

}  // namespace

RecordView* RecordView::create() { return eng::createObject<RecordView>(); }

RecordView::RecordView()
    : stage(-1),
      firstTab(nullptr),
      secondTab(nullptr),
      table(nullptr),
      scrollBar(nullptr),
      gameScoreLabel(nullptr),
      bestScoreLabel(nullptr) {}

RecordView::~RecordView() {
  // The table holds plain pointers to this view as data source and delegate, so both are cleared
  // before the view is gone. The table is null when init did not get as far as making it.
  if (table) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

bool RecordView::init() {
  if (!LayerView::init()) return false;
  shown = false;
  stage = -1;
  // The base version is called by name because this class's override passes the priority on to the
  // tabs, which do not exist yet.
  LayerView::setShowTouchPriority(-149);

  gameScoreLabel = scoreLabel();
  gameScoreLabel->setVisible(false);
  bestScoreLabel = scoreLabel();
  firstTab = tab(this, &RecordView::onFirst, "ui_button_record_001.png", "ui_button_record_002.png", {332, 202});
  // Not toggled is the look of the chosen tab, so the panel starts on the first one, in step with
  // the hidden game score above.
  firstTab->setIsToggled(false);
  secondTab = tab(this, &RecordView::onMe, "ui_button_record_003.png", "ui_button_record_004.png", {441, 202});
  secondTab->setIsToggled(true);
  // The tabs get a priority one below the view's own: -149 gives -150.
  firstTab->setTouchPriority(getShowTouchPriority() - 1);
  secondTab->setTouchPriority(getShowTouchPriority() - 1);

  table = eng::TableView::create(this, {443, 142});
  table->setDirection(eng::ScrollView::Direction::Horizontal);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  table->setDelegate(this);
  table->setAnchorPoint({0, 0});
  table->setPosition({101, 44});

  // The boxes are added first at the same depth, so the tabs, table and labels are drawn over
  // them.
  addChild(box("ui_record_box_001.png", {48, 0}), 0);
  addChild(box("ui_record_box_002.png", {105, 200}), 0);
  addChild(box("ui_record_box_003.png", {97, 40}), 0);
  addChild(firstTab, 0);
  addChild(secondTab, 0);
  addChild(table, 0);
  addChild(gameScoreLabel, 0);
  addChild(bestScoreLabel, 0);
  table->reloadData();
  scrollBar = ScrollBar::creatScrollbar(table, 3);
  return true;
}

void RecordView::setShow(bool show) {
  LayerView::setShow(show);
  if (show) {
    if (scrollBar) scrollBar->resetPosition();
    // The null sender marks a call from code instead of a tap: no button sound, and the table
    // jumps to its start without animation.
    onFirst(nullptr);
    // The request is scheduled, not called directly, so setShow returns before it runs.
    schedule(&RecordView::requestRankData, 0.1f, 0, static_cast<float>(eng::Director::instance().animationInterval()));
  } else {
    table->reloadData();
  }
}

void RecordView::setSatgeNo(int stageNumber) {
  stage = stageNumber;
  showBestScore(stageNumber);
  // This overload has no game score to show, so the tab leading to that label is hidden.
  secondTab->setVisible(false);
}

void RecordView::setSatgeNo(int stageNumber, long score) {
  stage = stageNumber;
  showBestScore(stageNumber);
  // The score is shown as it is, so 0 appears as a number, while a best score below 1 is replaced
  // by a text.
  gameScoreLabel->setText(grouped(score));
}

void RecordView::onFirst(eng::Object* sender) {
  gameScoreLabel->setVisible(false);
  bestScoreLabel->setVisible(true);
  if (sender) UiSound::playButton();
  firstTab->setIsToggled(false);
  // The chosen tab is disabled so that tapping it again does nothing, and the other is enabled as
  // the only way to switch.
  firstTab->setIsEnabled(false);
  secondTab->setIsToggled(true);
  secondTab->setIsEnabled(true);
  table->setContentOffset({0, 0}, sender != nullptr);
}

// Mirror of onFirst for the game score, except that the table keeps its scroll position.
void RecordView::onMe(eng::Object* sender) {
  gameScoreLabel->setVisible(true);
  bestScoreLabel->setVisible(false);
  if (sender) UiSound::playButton();
  firstTab->setIsToggled(true);
  firstTab->setIsEnabled(true);
  secondTab->setIsToggled(false);
  secondTab->setIsEnabled(false);
}

void RecordView::setShowTouchPriority(int priority) {
  LayerView::setShowTouchPriority(priority);
  // Keeps the tabs one below the view's priority, as init does; the tabs must already exist.
  firstTab->setTouchPriority(priority - 1);
  secondTab->setTouchPriority(priority - 1);
}

void RecordView::requestRankData(float) {
  // The friends' ranking has no source: guest or not, nothing is asked for.
  (void)UserData::getInstance()->isGuestMode;
}

std::size_t RecordView::numberOfCellsInTableView(eng::TableView*) { return 0; }

// Three cells of 147 take 441 of the table's 443 width, so three would fit side by side.
eng::Size RecordView::cellSizeForTable(eng::TableView* view) { return {147, view->viewSize().height}; }

eng::Size RecordView::tableCellSizeForIndex(eng::TableView*, std::size_t) { return {0, 0}; }

eng::TableViewCell* RecordView::tableCellAtIndex(eng::TableView* view, std::size_t) { return view->dequeueCell(); }

void RecordView::showBestScore(int stageNumber) {
  // Stage numbers start at 1 and stored scores at 0, so stage 12 reads entry 11.
  const long best = UserData::getInstance()->getStageScore(stageNumber - 1);
  if (best >= 1) {
    // Size 90 whatever the label showed before (it may still be at the
    // no-record size).
    bestScoreLabel->setFontSize(kScoreSize);
    bestScoreLabel->setText(grouped(best));
  } else {
    // The message uses the smaller size 40, set on each call because the same label may last have
    // shown a score at 90.
    bestScoreLabel->setFontSize(kNoRecordSize);
    bestScoreLabel->setText(DataGameSetup::sharedDataGameSetup()->getString(kNoRecordText));
  }
}
