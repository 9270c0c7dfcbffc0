/*
 * Shows the result of an infinity run and stores a new best score. The score has to be set before
 * the popup is shown, because showing writes it to the label and setNone compares it with the
 * stored best. The fixed parts are built once in init, while setNone renews those that depend on
 * the scores at each showing. Closing hides the popup and leads through the loading scene to the
 * map.
 */
#include "Popup/ChallengeEndPopup.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Popup/PopupKit.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/bitmap_label.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

constexpr int kNoRecordText = 155;

// The anchor at half the width keeps the number centred on the given x however many digits it
// gets.
eng::BitmapLabel* scoreFont(eng::Vec2 position) {
  return PopupKit::bitmapLabel("0", "fonts/font_stage_003.fnt", eng::TextHAlignment::Center, {0.5f, 0}, position);
}

}  // namespace

ChallengeEndPopup* ChallengeEndPopup::create() { return eng::createObject<ChallengeEndPopup>(); }

ChallengeEndPopup::ChallengeEndPopup()
    : previousBest(0),
      gameScore(0),
      showCount(0),
      closeButton(nullptr),
      messageButton(nullptr),
      menu(nullptr),
      scoreLabel(nullptr),
      messageLabel(nullptr),
      bestLabel(nullptr),
      recordLayer(nullptr) {}

ChallengeEndPopup::~ChallengeEndPopup() = default;

bool ChallengeEndPopup::init() {
  if (!LayerPopup::init()) return false;
  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  messageButton = PopupKit::button("ui_button_rankup_001.png", "ui_button_rankup_002.png", {146, 150}, this,
                                   &ChallengeEndPopup::onMessage);
  closeButton = PopupKit::button("ui_button_lvup_001.png", "ui_button_lvup_002.png", {347, 150}, this,
                                 &ChallengeEndPopup::onClose);
  scoreLabel = scoreFont({320, 632});
  if (scoreLabel) scoreLabel->setScale(1.4f);
  PopupKit::add(contentLayer, scoreLabel, 0);
  recordLayer = eng::Layer::create();
  recordLayer->setVisible(false);
  contentLayer->addChild(recordLayer, 0);
  menu = eng::Menu::create({closeButton, messageButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  setVisible(false);
  return true;
}

void ChallengeEndPopup::update(float) {}

void ChallengeEndPopup::reciveGameServer(ManagerGameServer*, int, bool) {}

void ChallengeEndPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  // Hiding ends here, so only a showing is counted, writes the score or can store a new best.
  if (!show) {
    ManagerGameServer::sharedManager()->deleteDelegate(this);
    return;
  }
  ++showCount;
  eng::log("ChallengeEndPopup::setShow score %ld", gameScore);
  PopupKit::setText(scoreLabel, PopupKit::grouped(gameScore));
  setNone();
}

void ChallengeEndPopup::setNone() {
  UserData* user = UserData::getInstance();
  // Taken before the store further down, so previousBest keeps the old best for both the label and
  // the comparison.
  previousBest = user->getinfinityScore();
  // Made anew at every showing: the labels of an earlier one go.
  if (bestLabel) bestLabel->removeFromParent();
  if (messageLabel) messageLabel->removeFromParent();
  // Only one of the two labels is made below. Without the reset the other pointer would still name
  // a removed label, and the next showing would use it again.
  bestLabel = nullptr;
  messageLabel = nullptr;
  if (previousBest >= 1) {
    bestLabel = scoreFont({320, 325});
    if (bestLabel) {
      bestLabel->setScaleX(1.4f);
      bestLabel->setScaleY(1.7f);
      bestLabel->setText(PopupKit::grouped(previousBest));
    }
    PopupKit::add(contentLayer, bestLabel, 1);
  } else {
    messageLabel = PopupKit::label(DataGameSetup::sharedDataGameSetup()->getString(kNoRecordText), 35, {400, 35},
                                   eng::TextHAlignment::Center, eng::TextVAlignment::Top,
                                   eng::Color4B(255, 255, 255, 255), {0.5f, 0}, {320, 330});
    contentLayer->addChild(messageLabel, 1);
  }
  const char* mark = "ui_rank_box_004.png";
  // Only a higher score is a record: with a best of 500, a run of 500 stores nothing and keeps the
  // first mark, while 501 is stored and changes the mark.
  if (gameScore > previousBest) {
    user->setinfinityScore(static_cast<int>(gameScore));
    mark = "ui_rank_box_008.png";
  }
  // The layer lives on between showings, so the mark of the last one is taken out before the new
  // one goes in.
  recordLayer->removeAllChildren();
  recordLayer->addChild(PopupKit::frameAt(mark, {98, 112}));
  // init puts this button at x 347 beside the message button; as that one is hidden below, this
  // one moves to 245.
  closeButton->setPositionCenter({245, 150});
  recordLayer->setVisible(true);
  messageButton->setVisible(false);
}

void ChallengeEndPopup::onClose(eng::Object*) {
  UiSound::playButton();
  // Hiding comes first: it withdraws the popup from the game-server client before the scene is
  // replaced.
  setShow(false);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, 0, 0));
}

void ChallengeEndPopup::onMessage(eng::Object*) {
  UiSound::playButton();
  sendChallengeRank();
}
