// The kill rewards that battles queued: one monster-book cell per pending reward, the rewards
// counted into a coin counter one by one (one each 0.45 s), then, once the player accepts, poured
// into the coins over about fifty frames; then the popup removes itself.
#pragma once

#include "Popup/MonsterCellsPopup.h"

namespace eng {
class Menu;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;

class MonsterRewardPop : public MonsterCellsPopup {
 public:
  // z of the popup on the map interface layer.
  static constexpr int kZOrder = 23;
  // Seconds between two counted rewards.
  static constexpr float kCountSeconds = 0.45f;

  // A new popup with a cell for each pending reward (autoreleased); null when it cannot be made.
  static MonsterRewardPop* create();
  MonsterRewardPop();
  ~MonsterRewardPop() override;
  // The panel image, the counter, the cells in their view, the disabled accept button; the count
  // starts when the popup enters the screen.
  bool init() override;

  // The accept button: the click, then the payment, one step a frame.
  void onClose(eng::Object* sender);
  // The count (each 0.45 s: the first pending reward into the total, or, with none left, the
  // payment step worked out and the button enabled) and, once accepted, the payment (each frame:
  // a step of the total into the coins, an overshoot taken back, then the popup removed).
  void update(float dt) override;
  void setShowTouchPriority(int) {}

  bool isAccepted() const { return accepted; }
  int getTotal() const { return total; }
  int getStep() const { return step; }
  eng::TextLabel* getCounterLabel() const { return counterLabel; }
  MyMenuItemSprite* getAcceptButton() const { return acceptButton; }

 private:
  bool accepted;
  int total;
  int step;
  MyMenuItemSprite* acceptButton;
  eng::Menu* menu;
  eng::TextLabel* counterLabel;
};
