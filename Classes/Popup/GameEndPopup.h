// The stage-end popup: the stage, score and result the battle HUD gives it; after a clear it
// stores the stage's records and gives one heart back; its close button returns to the map. This
// is the minimal form the battle and the map need until the result panel is built to its own
// screen (rewards, grade stars, retry and next-stage panels).
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Object;
class TextLabel;
}  // namespace eng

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
  // Opens (true) or closes (false) the popup with the popup base's animation and report; each
  // opening shows the result and, after a clear, stores it.
  virtual void setShow(bool show);
  // The result: a clear stores the stage's clear, score and grade and gives one heart back.
  void setObject();
  // Close: the click, the popup hides and the map follows (no ready popup).
  void onClose(eng::Object* sender);

  int getStageNumber() const { return stageNumber; }
  long getGameScore() const { return gameScore; }
  bool getSucess() const { return success; }
  // Times the popup has been opened.
  int getShowCount() const { return showCount; }
  eng::TextLabel* getCaption() const { return caption; }

 private:
  int stageNumber;
  long gameScore;
  bool success;
  int showCount;
  eng::TextLabel* caption;
};
