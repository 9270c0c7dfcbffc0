#include "Popup/GameEndPopup.h"

#include "eng/log.h"

GameEndPopup* GameEndPopup::create() {
  auto* popup = new GameEndPopup();
  if (!popup->init()) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

GameEndPopup::GameEndPopup() : stageNumber(0), gameScore(0), success(false), showCount(0) {}

GameEndPopup::~GameEndPopup() = default;

bool GameEndPopup::init() {
  if (!LayerPopup::init()) return false;
  setVisible(false);
  return true;
}

void GameEndPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) {
    ++showCount;
    eng::log("GameEndPopup::setShow stage %d score %ld %s", stageNumber, gameScore, success ? "clear" : "fail");
  }
}
