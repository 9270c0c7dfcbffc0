// The item roulette: a wheel spinning once a second while the popup is open; Stop spends one
// roulette item and runs the wheel out over 5 s, and the sector under the pointer turns every
// board piece into one kind; then the popup closes by itself. Close leaves without spending.
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Object;
class Sprite;
}  // namespace eng

class GameScene;
class MyMenuItemSprite;

// What the battle roulette and its tutorial twin differ in.
struct RoulettePopupSettings {
  // The close button is enabled each time the roulette opens (else it stays disabled: the wheel
  // must be stopped).
  bool closeable = true;
  // Stop spends one roulette item.
  bool spendsItem = true;
  // Seconds from the result to the popup's closing (0: the next action step).
  float closeDelay = 0;
};

class RoulettePopup : public LayerPopup {
 public:
  // Seconds the wheel takes to run out after Stop.
  static constexpr float kRunOutSeconds = 5.0f;

  // A new popup (autoreleased); null on failure.
  static RoulettePopup* create();
  RoulettePopup();
  explicit RoulettePopup(const RoulettePopupSettings& settings);
  ~RoulettePopup() override;
  bool init() override;
  // Never scheduled; does nothing.
  void update(float dt) override;

  using LayerPopup::setShow;
  // true: opens and spins with both buttons enabled; false: only clears the shown flag, an open
  // roulette stays open.
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // Piece kind of a stop angle 0..359 (nine 40-degree sectors, the first centred on 0).
  static int kindForAngle(int angle);

  void onStop(eng::Object* sender);
  void onClose(eng::Object* sender);
  // One turn a second for ever, with the looping spin sound.
  void actionRouletteStart();
  // The 5 s eased run-out and the stop sound.
  void actionRouletteStop();
  // Applies the kind under the pointer to the board and closes in the next action step.
  void actionRouletteStopEnd();
  void actionClose();

  eng::Sprite* getWheel() const { return wheel; }
  MyMenuItemSprite* getStopButton() const { return stopButton; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 protected:
  // The scene that takes the result (its board turns into the kind).
  virtual GameScene* resultScene() const;

 private:
  RoulettePopupSettings settings;
  MyMenuItemSprite* stopButton;
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  eng::Sprite* pointer;
  eng::Sprite* wheel;
};
