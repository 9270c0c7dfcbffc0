// The start panel of a stage of the world map: its number and a start button that spends a heart
// and leaves for the battle of that stage through the loading scene; with no heart left it hands
// over to the map's heart popup. This is the minimal form the map needs until the panel is built
// to its own screen (stars, three-star score, food toggle, record box, heart animation).
#pragma once

#include "UI/LayerPopup.h"
#include "UI/LayerPopupDelegate.h"

namespace eng {
class Object;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;

class GameReadyPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // A new hidden popup (autoreleased); null when it cannot be made.
  static GameReadyPopup* create();
  GameReadyPopup();
  ~GameReadyPopup() override;
  bool init() override;
  // Stores the stage (1 to 160) and shows its number.
  void setStageNumber(int stage);
  int getStageNumber() const { return stageNumber; }
  using LayerPopup::setShow;
  // Opens (true) or closes (false) the popup with the popup base's animation and report.
  virtual void setShow(bool show);
  // Start: the click; with no heart the popup closes and the heart popup opens, else the battle.
  void onGameStart(eng::Object* sender);
  // Spends one heart and leaves for the battle of the stage (option 1).
  void actionHeartEnd();
  // Close (sender null: no click).
  void onClose(eng::Object* sender);

  MyMenuItemSprite* getStartButton() const { return startButton; }
  eng::TextLabel* getStageLabel() const { return stageLabel; }

 private:
  int stageNumber;
  eng::TextLabel* stageLabel;
  MyMenuItemSprite* startButton;
};
