#include "Popup/GameEndPopup.h"

#include <cstdint>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Popup/MinimalPanel.h"
#include "Scene/LoadingScene.h"
#include "UI/UiSound.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/text_label.h"

GameEndPopup* GameEndPopup::create() { return eng::createObject<GameEndPopup>(); }

GameEndPopup::GameEndPopup() : stageNumber(0), gameScore(0), success(false), showCount(0), caption(nullptr) {}

GameEndPopup::~GameEndPopup() = default;

bool GameEndPopup::init() {
  if (!LayerPopup::init()) return false;
  caption = MinimalPanel::build(this, "", bindMenuHandler(this, &GameEndPopup::onClose));
  setVisible(false);
  return true;
}

void GameEndPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return;
  ++showCount;
  eng::log("GameEndPopup::setShow stage %d score %ld %s", stageNumber, gameScore, success ? "clear" : "fail");
  setObject();
}

void GameEndPopup::setObject() {
  caption->setText("STAGE " + std::to_string(stageNumber) + (success ? " CLEAR\n" : " FAILED\n") +
                   std::to_string(gameScore));
  if (!success || stageNumber < 1) return;
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const auto score = static_cast<std::int32_t>(gameScore);
  const int grade = score >= setup->getACHIEVE3_SCORE() ? 3 : score >= setup->getACHIEVE2_SCORE() ? 2 : 1;
  UserData* user = UserData::getInstance();
  const int index = stageNumber - 1;
  user->setLastStage(index);
  user->setStageClear(index, true);
  user->setStageScore(index, score);
  user->setStageGrade(index, grade);
  ManagerHeart::sharedManagerHeart()->addHeart(1);
}

void GameEndPopup::onClose(eng::Object* sender) {
  if (sender) UiSound::playButton();
  setShow(false);
  eng::Director::instance().replaceScene(
      LoadingScene::scene(LoadingScene::kTargetMap, LoadingScene::kOptionMapNoReady, 0));
}
