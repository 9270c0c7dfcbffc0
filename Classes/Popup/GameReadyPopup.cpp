#include "Popup/GameReadyPopup.h"

#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Popup/MinimalPanel.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/text_label.h"

GameReadyPopup* GameReadyPopup::create() { return eng::createObject<GameReadyPopup>(); }

GameReadyPopup::GameReadyPopup() : stageNumber(0), stageLabel(nullptr), startButton(nullptr) {}

GameReadyPopup::~GameReadyPopup() = default;

bool GameReadyPopup::init() {
  if (!LayerPopup::init()) return false;
  stageLabel = MinimalPanel::build(this, "STAGE 0", bindMenuHandler(this, &GameReadyPopup::onClose));
  startButton = MinimalPanel::addButton(this, bindMenuHandler(this, &GameReadyPopup::onGameStart));
  setVisible(false);
  return true;
}

void GameReadyPopup::setStageNumber(int stage) {
  stageNumber = stage;
  stageLabel->setText("STAGE " + std::to_string(stage));
}

void GameReadyPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void GameReadyPopup::onGameStart(eng::Object*) {
  UiSound::playButton();
  if (UserData::getInstance()->getheart() < 1) {
    onClose(nullptr);
    MapUiLayer::sharedMapUiLayer()->showHeartPopup();
    return;
  }
  actionHeartEnd();
}

void GameReadyPopup::actionHeartEnd() {
  if (UserData::getInstance()->getheart() < 1) {
    onClose(nullptr);
    return;
  }
  eng::log("heart ::  %d", UserData::getInstance()->getheart());
  ManagerHeart::sharedManagerHeart()->subHeart();
  eng::log("heart ::  %d", UserData::getInstance()->getheart());
  onClose(nullptr);
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setIS_SET_ITEM_FOOD(false);
  setup->setSTAGE_NUMBER(stageNumber);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetBattle, 1, 0));
}

void GameReadyPopup::onClose(eng::Object* sender) {
  if (sender) UiSound::playButton();
  setShow(false);
}
