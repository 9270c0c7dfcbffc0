// The start panel of a stage of the world map: the stage's stars, three-star score, food toggle
// and best score; start spends a heart behind the heart animation and leaves for the battle, and
// with no heart left hands over to the map's heart popup.
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
}  // namespace eng
class MyMenuItemSprite;
class RecordView;
class StageStartPanel;
class WarningPopup;

class GameReadyPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // A new popup (autoreleased); null when it cannot be made.
  static GameReadyPopup* create();
  GameReadyPopup();
  ~GameReadyPopup() override;
  // The panel, the record box and the no-food message; stage 0, not shown.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // The message dialog's reports change nothing.
  void onShowPopup(LayerPopup* popup, bool shown) override;
  void onPopupNextAction(LayerPopup* popup, int action) override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);

  // Stores stage (1-160) and fills the panel and the record box for it.
  void setStageNumber(int stage);
  void setObject();
  void setStageObject();
  void setRecordObject();
  void createStageObject();
  void createRecordObject();

  // Controls. A null sender is a call of the code: no click. Once a start is accepted, taps on
  // start, close and the food toggle are ignored until the heart animation has ended.
  void onClose(eng::Object* sender);
  void onGameStart(eng::Object* sender);
  void onItem(eng::Object* sender);
  // The heart animation, and what follows it: with a heart still held one is spent and the battle
  // of the stage starts through the loading scene; without, the popup closes.
  void actionHeart();
  void actionHeartEnd();
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  int getStageNumber() const { return stageNumber; }
  StageStartPanel* getStagePanel() const { return stageLayer; }
  RecordView* getRecordView() const { return recordView; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  // True from an accepted start until the heart animation's end.
  bool isStarting() const { return starting; }

 private:
  int stageNumber;
  WarningPopup* messageDialog;
  MyMenuItemSprite* closeButton;
  eng::Menu* closeMenu;
  StageStartPanel* stageLayer;
  eng::Layer* recordLayer;
  RecordView* recordView;
  bool starting;
};
