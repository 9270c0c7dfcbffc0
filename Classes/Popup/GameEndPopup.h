// The stage-end popup, as far as the battle HUD drives it: the stage, score and result it is
// given, and its showing. Its panels, rewards and buttons come with the stage popups.
#pragma once

#include "UI/LayerPopup.h"

class GameEndPopup : public LayerPopup {
 public:
  // A new hidden popup (autoreleased); null when it cannot be made.
  static GameEndPopup* create();
  GameEndPopup();
  ~GameEndPopup() override;
  bool init() override;

  // Stage just played (1-based).
  void setStageNumber(int stage) { stageNumber = stage; }
  // The battle's score.
  void setGameScore(long score) { gameScore = score; }
  // Whether the stage was won.
  void setSucess(bool win) { success = win; }
  using LayerPopup::setShow;
  // Opens (true) or closes (false) the popup with the popup base's animation and report.
  virtual void setShow(bool show);

  int getStageNumber() const { return stageNumber; }
  long getGameScore() const { return gameScore; }
  bool getSucess() const { return success; }
  // Times the popup has been opened.
  int getShowCount() const { return showCount; }

 private:
  int stageNumber;
  long gameScore;
  bool success;
  int showCount;
};
