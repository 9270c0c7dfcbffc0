/*
 * Prepares a stage chosen on the map and turns a tap on start into a battle. setStageNumber fills
 * the start panel and the record box, while setShow handles the visibility of the popup. A start
 * passes from onGameStart to actionHeart and, once the animation ends, to actionHeartEnd, which
 * spends the heart and replaces the scene. The starting flag spans that whole path and is cleared
 * only when the start fails.
 */
#include "Popup/GameReadyPopup.h"

#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Popup/HeartAnimation.h"
#include "Popup/PopupKit.h"
#include "Popup/StageStartPanel.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/RecordView.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/menu.h"

GameReadyPopup* GameReadyPopup::create() { return eng::createObject<GameReadyPopup>(); }

GameReadyPopup::GameReadyPopup()
    : stageNumber(0),
      messageDialog(nullptr),
      closeButton(nullptr),
      closeMenu(nullptr),
      stageLayer(nullptr),
      recordLayer(nullptr),
      recordView(nullptr),
      starting(false) {}

GameReadyPopup::~GameReadyPopup() = default;

bool GameReadyPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  stageNumber = 0;
  // Creates stageLayer, so it has to precede the addChild call that uses it below.
  createStageObject();
  recordLayer = eng::Layer::create();
  closeButton = PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {535, 842}, this,
                                 &GameReadyPopup::onClose);
  closeMenu = eng::Menu::create({closeButton});
  closeMenu->setPosition({0, 0});
  contentLayer->addChild(stageLayer, 0);
  addChild(recordLayer, 0);
  contentLayer->addChild(closeMenu, 1);
  createRecordObject();

  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  return true;
}

void GameReadyPopup::update(float) {}

void GameReadyPopup::onShowPopup(LayerPopup*, bool) {}

void GameReadyPopup::onPopupNextAction(LayerPopup*, int) {}

void GameReadyPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

// Refills the panel and the record box even when the stage is unchanged, so data altered since the
// last call is fetched anew.
void GameReadyPopup::setStageNumber(int stage) {
  stageNumber = stage;
  setObject();
}

void GameReadyPopup::setObject() {
  setStageObject();
  setRecordObject();
}

void GameReadyPopup::setStageObject() { stageLayer->setStage(stageNumber); }

void GameReadyPopup::setRecordObject() {
  recordView->setSatgeNo(stageNumber);
  recordView->setShow(true);
}

void GameReadyPopup::createStageObject() {
  stageLayer =
      StageStartPanel::create(StageStartPanel::kReadySettings, bindMenuHandler(this, &GameReadyPopup::onGameStart),
                              bindMenuHandler(this, &GameReadyPopup::onItem));
}

void GameReadyPopup::createRecordObject() {
  recordView = RecordView::create();
  // Moves the box 65 points from its default height, relative to where RecordView places itself.
  recordView->setPositionY(recordView->positionY() + 65);
  recordLayer->addChild(recordView);
}

void GameReadyPopup::onClose(eng::Object* sender) {
  if (sender) {
    if (starting) return;
    UiSound::playButton();
  }
  recordView->setShow(false);
  setShow(false);
}

void GameReadyPopup::onGameStart(eng::Object*) {
  if (starting) return;
  UiSound::playButton();
  if (UserData::getInstance()->getheart() < 1) {
    // The null sender closes this popup without a second click sound, before the heart popup opens
    // over the map.
    onClose(nullptr);
    MapUiLayer::sharedMapUiLayer()->showHeartPopup();
    return;
  }
  actionHeart();
}

void GameReadyPopup::onItem(eng::Object*) { stageLayer->onFoodTapped(messageDialog); }

void GameReadyPopup::actionHeart() {
  starting = true;
  stageLayer->getFoodToggle()->setIsEnabled(false);
  HeartAnimation::play(contentLayer, [this] { actionHeartEnd(); });
}

void GameReadyPopup::actionHeartEnd() {
  UserData* user = UserData::getInstance();
  if (user->getheart() < 1) {
    // Unlike a successful start, this path leaves the map running and the popup reusable, so the
    // flag and the toggle must be released or later taps on start would be ignored.
    starting = false;
    stageLayer->getFoodToggle()->setIsEnabled(true);
    onClose(nullptr);
    return;
  }
  // The map leaves with this popup: its controls stay blocked.
  eng::log("heart ::  %d", user->getheart());
  ManagerHeart::sharedManagerHeart()->subHeart();
  eng::log("heart ::  %d", user->getheart());
  // Null is required here: starting is still true, and a real sender would be turned away by the
  // guard in onClose.
  onClose(nullptr);
  // Applies the panel's settings before the scene change that takes the panel away.
  stageLayer->applyStart(stageNumber);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetBattle, 1, 0));
}
