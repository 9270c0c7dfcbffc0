#include "Popup/ChallengeEndPopup.h"

#include "eng/log.h"

ChallengeEndPopup* ChallengeEndPopup::create() {
  auto* popup = new ChallengeEndPopup();
  if (!popup->init()) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

ChallengeEndPopup::ChallengeEndPopup() : gameScore(0), showCount(0) {}

ChallengeEndPopup::~ChallengeEndPopup() = default;

bool ChallengeEndPopup::init() {
  if (!LayerPopup::init()) return false;
  setVisible(false);
  return true;
}

void ChallengeEndPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) {
    ++showCount;
    eng::log("ChallengeEndPopup::setShow score %ld", gameScore);
  }
}
