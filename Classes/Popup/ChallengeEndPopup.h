// The infinity-end popup, as far as the battle HUD drives it: the score it is given and its
// showing. Its panel and ranking come with the stage popups.
#pragma once

#include "UI/LayerPopup.h"

class ChallengeEndPopup : public LayerPopup {
 public:
  // A new hidden popup (autoreleased); null when it cannot be made.
  static ChallengeEndPopup* create();
  ChallengeEndPopup();
  ~ChallengeEndPopup() override;
  bool init() override;

  // The infinity battle's score.
  void setGameScore(long score) { gameScore = score; }
  using LayerPopup::setShow;
  // Opens (true) or closes (false) the popup with the popup base's animation and report.
  virtual void setShow(bool show);

  long getGameScore() const { return gameScore; }
  // Times the popup has been opened.
  int getShowCount() const { return showCount; }

 private:
  long gameScore;
  int showCount;
};
