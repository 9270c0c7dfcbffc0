/*
 * Offers the start of an infinity run and takes a heart for it. An accepted tap runs from onStart
 * through actionHeart and the animation's call-back to actionHeartEnd, which sends the request,
 * spends the heart and starts the battle, or opens the heart popup if no heart is left. The
 * starting flag covers that stretch and holds off further taps. The popup is also data source and
 * delegate of the ranking table, for which it reports no rows.
 */
#include "Popup/ChallengeReadyPopup.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Popup/HeartAnimation.h"
#include "Popup/PopupKit.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/ScrollBar.h"
#include "UI/UiSound.h"
#include "eng/bitmap_label.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"
#include "eng/widgets/table_view_cell.h"

namespace {

constexpr int kNoRecordText = 155;
// Request 25, the start of an infinity run.
constexpr int kChallengeStart = 25;

}  // namespace

ChallengeReadyPopup* ChallengeReadyPopup::create() { return eng::createObject<ChallengeReadyPopup>(); }

ChallengeReadyPopup::ChallengeReadyPopup()
    : rankReply(0),
      ownRank(-1),
      starting(false),
      startButton(nullptr),
      closeButton(nullptr),
      menu(nullptr),
      messageLabel(nullptr),
      bestLabel(nullptr),
      table(nullptr),
      scrollBar(nullptr) {}

// The table was given this object as data source and delegate. Both are cleared so that a table
// that outlives the popup cannot call into a destroyed object; the table is still null if init
// ended early.
ChallengeReadyPopup::~ChallengeReadyPopup() {
  if (table) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

bool ChallengeReadyPopup::init() {
  if (!LayerPopup::init()) return false;
  // The integer 0 marks that there is no reply; reciveRankData tests for exactly this value.
  rankReply = Json::Value(0);
  rankList = eng::ObjectArray::create();
  ownRank = -1;

  // Read here and not in setShow, so the panel keeps the best score from the time it was made.
  const int best = UserData::getInstance()->getinfinityScore();
  if (best >= 1) {
    bestLabel =
        PopupKit::bitmapLabel("0", "fonts/font_stage_003.fnt", eng::TextHAlignment::Center, {0.5f, 0}, {320, 650});
    if (bestLabel) {
      bestLabel->setScaleX(1.4f);
      bestLabel->setScaleY(1.7f);
      bestLabel->setText(PopupKit::grouped(best));
    }
    PopupKit::add(contentLayer, bestLabel, 1);
  } else {
    messageLabel = PopupKit::label(DataGameSetup::sharedDataGameSetup()->getString(kNoRecordText), 35, {400, 40},
                                   eng::TextHAlignment::Center, eng::TextVAlignment::Top,
                                   eng::Color4B(255, 255, 255, 255), {0.5f, 0}, {320, 660});
    contentLayer->addChild(messageLabel, 1);
  }

  closeButton = PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {545, 781}, this,
                                 &ChallengeReadyPopup::onClose);
  startButton = PopupKit::button("ui_button_battle_001.png", "ui_button_battle_002.png", {245, 125}, this,
                                 &ChallengeReadyPopup::onStart);
  menu = eng::Menu::create({closeButton, startButton});
  menu->setPosition({0, 0});

  table = eng::TableView::create(this, {435, 350});
  table->setDirection(eng::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  table->setDelegate(this);
  table->setAnchorPoint({0, 0});
  table->setPosition({102, 269});

  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("ui_rank_box_002.png", {98, 206}), 0);
  contentLayer->addChild(table, 0);
  contentLayer->addChild(menu, 1);
  table->reloadData();
  scrollBar = ScrollBar::creatScrollbar(table, 1);
  return true;
}

void ChallengeReadyPopup::update(float) {}

void ChallengeReadyPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return;
  ownRank = -1;
  scheduleOnce(&ChallengeReadyPopup::requestRankData,
               static_cast<float>(eng::Director::instance().animationInterval()));
}

void ChallengeReadyPopup::onStart(eng::Object*) {
  // A second tap during the animation would play it again, and each end of it runs actionHeartEnd,
  // which sends a request and spends a heart.
  if (starting) return;
  UiSound::playButton();
  if (UserData::getInstance()->getheart() > 0) {
    actionHeart();
    return;
  }
  onClose(nullptr);
  MapUiLayer::sharedMapUiLayer()->showHeartPopup();
}

void ChallengeReadyPopup::onClose(eng::Object* sender) {
  // A null sender marks a call from the class itself, which must get through while starting is
  // set, as after a successful start in actionHeartEnd. A tap on the button brings its sender and
  // is ignored during that time.
  if (sender && starting) return;
  UiSound::playButton();
  setShow(false);
}

void ChallengeReadyPopup::actionHeart() {
  starting = true;
  // The call-back holds a plain pointer to the popup and no reference, so the popup has to stay
  // alive until the animation ends.
  HeartAnimation::play(contentLayer, [this] { actionHeartEnd(); });
}

void ChallengeReadyPopup::actionHeartEnd() {
  UserData* user = UserData::getInstance();
  // Checked again because the heart is spent only now, after the animation, and the count may have
  // changed since onStart looked.
  if (user->getheart() >= 1) {
    // The map leaves with this popup: its controls stay blocked.
    ManagerGameServer* server = ManagerGameServer::sharedManager();
    server->setClientDataWithID("kakao_id", user->getUserID()->c_str());
    // No reply is examined here: the heart is spent and the battle started straight after the
    // request.
    server->requestSeverWithID(kChallengeStart, nullptr);
    ManagerHeart::sharedManagerHeart()->subHeart();
    onClose(nullptr);
    MapScene::getInstance()->startChallenge();
    return;
  }
  // No run began, so the flag is cleared and the buttons answer again if the popup is shown once
  // more.
  starting = false;
  onClose(nullptr);
  MapUiLayer::sharedMapUiLayer()->showHeartPopup();
}

void ChallengeReadyPopup::updateUI() { table->reloadData(); }

void ChallengeReadyPopup::updatePush() {
  UserData* user = UserData::getInstance();
  user->setisPush(!user->getisPush());
  updateUI();
}

void ChallengeReadyPopup::reciveRankData() {
  // While the reply is still the 0 from init, the list and the table are left as they are.
  if (rankReply == Json::Value(0)) return;
  rankList->removeAll();
  updateUI();
}

void ChallengeReadyPopup::requestRankData(float) {}

eng::Size ChallengeReadyPopup::tableCellSizeForIndex(eng::TableView* t, std::size_t) { return cellSizeForTable(t); }

// Every row has the same size, whatever its index: 435 by 87 with the view made in init.
eng::Size ChallengeReadyPopup::cellSizeForTable(eng::TableView* t) { return {t->viewSize().width, kRowHeight}; }

eng::TableViewCell* ChallengeReadyPopup::tableCellAtIndex(eng::TableView* t, std::size_t) { return t->dequeueCell(); }

// Goes together with tableCellAtIndex, which only hands back a recycled cell and makes none; a
// count above zero would need cells made there.
std::size_t ChallengeReadyPopup::numberOfCellsInTableView(eng::TableView*) { return 0; }
