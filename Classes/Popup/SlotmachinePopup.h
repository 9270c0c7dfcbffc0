// A slot machine of three reels that stop on one random kind (1 to 6) and then give every piece of
// the board model that kind. Nothing opens it: it builds its frame and close button, no reels and
// no stop button, and its per-frame step is not scheduled. The reel arithmetic is a pure function
// (stepReel) that the step runs on the reels it has.
#pragma once

#include <array>

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Object;
class Sprite;
}  // namespace eng
class MyMenuItemSprite;

class SlotmachinePopup : public LayerPopup {
 public:
  static constexpr int kReels = 3;
  static constexpr int kKinds = 6;
  // A reel stands still when one of its strips is at y = kStopBase - kStopTable[reel][kind - 1].
  static constexpr float kStopBase = 75;
  static constexpr int kStopTable[kReels][kKinds] = {
      {410, 335, 260, 185, 110, 35},
      {335, 260, 185, 110, 35, 410},
      {260, 185, 110, 35, 410, 335},
  };
  // Speed lost per frame while a reel slows to its stop, and the slowest it goes.
  static constexpr float kSlowDown = 0.05f;
  static constexpr float kSlowest = 5;

  // One reel: its two strips (a strip that is not there is skipped) and its speed (points a
  // frame, downwards).
  struct Strip {
    bool present = false;
    float y = 0;
    float height = 0;
  };
  struct Reel {
    std::array<Strip, 2> strips;
    float speed = 0;
  };

  // The y at which reel 1-3 stands still for kind 1-6.
  static float stopY(int reel, int kind);
  // Moves each present strip down by speed; one at or below minus its height goes to +height.
  static void rollReel(Reel& reel, float speed);
  // One frame of reel 1-3: spinning at its speed while kind is 0; else, unless a strip is on the
  // stop, slowed by kSlowDown (never below kSlowest) and rolled. True when it stood still.
  static bool stepReel(Reel& reel, int reelNumber, int kind);

  // A new hidden popup (autoreleased); null when it cannot be made.
  static SlotmachinePopup* create();
  SlotmachinePopup();
  ~SlotmachinePopup() override;
  // The reels one frame on; once all three stand still, the kind goes to the board model (every
  // frame while they stay still).
  void update(float dt) override;
  // The frame and the close button; the result kind 0.
  bool init() override;
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);

  // The click, then the popup closes.
  void onClose(eng::Object* sender);
  // The click, then a kind from 1 to 6 drawn.
  void onStop(eng::Object* sender);
  void actionSlot1Roll(float speed);
  void actionSlot2Roll(float speed);
  void actionSlot3Roll(float speed);

  int getResultKind() const { return resultKind; }
  float getSpeed(int reel) const { return speeds[reel - 1]; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 private:
  // The reel's strips as they stand, and back.
  Reel reelOf(int reel) const;
  void setReel(int reel, const Reel& state);
  void roll(int reel, float speed);

  int resultKind;
  float speeds[kReels];
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
  // Strips A and B of each reel; none is made.
  eng::Sprite* strips[kReels][2];
};
