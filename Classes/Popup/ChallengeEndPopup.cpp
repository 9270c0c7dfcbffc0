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
  if (!eng::Layer::init()) return false;
  setVisible(false);
  return true;
}

void ChallengeEndPopup::setShow(bool show) {
  setVisible(show);
  if (show) {
    ++showCount;
    eng::log("ChallengeEndPopup::setShow score %ld", gameScore);
  }
}
