/*
 * Spins three reels and brings them to rest on one shared kind, which then goes to the puzzle
 * board. The member resultKind drives it all: at 0 the reels roll freely, and once onStop draws a
 * kind they slow towards that kind's stop. Each frame, update copies a reel's sprites and speed
 * into a plain Reel, lets stepReel advance it and writes it back. The arithmetic therefore touches
 * no sprite.
 */
#include "Popup/SlotmachinePopup.h"

#include <cstdlib>

#include "Popup/PopupKit.h"
#include "Puzzle/DataPuzzle.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"

// Both numbers are 1-based. Reel 2 with kind 3 gives 75 - 185 = -110. Out-of-range input gives 75,
// which is none of the table's stops.
float SlotmachinePopup::stopY(int reel, int kind) {
  if (reel < 1 || reel > kReels || kind < 1 || kind > kKinds) return kStopBase;
  return kStopBase - static_cast<float>(kStopTable[reel - 1][kind - 1]);
}

void SlotmachinePopup::rollReel(Reel& reel, float speed) {
  for (Strip& strip : reel.strips) {
    if (!strip.present) continue;
    float y = strip.y - speed;
    // The overshoot is dropped: with height 400 and speed 5, -397 becomes -402 and then exactly
    // 400. This also clears fractions left by the slowing, which the exact comparison in stepReel
    // depends on.
    if (y <= -strip.height) y = strip.height;
    strip.y = y;
  }
}

bool SlotmachinePopup::stepReel(Reel& reel, int reelNumber, int kind) {
  if (kind == 0) {
    rollReel(reel, reel.speed);
    return false;
  }
  const float target = stopY(reelNumber, kind);
  // Tested before moving, so a reel on its stop is not pushed off it again.
  for (const Strip& strip : reel.strips)
    if (strip.present && strip.y == target) return true;
  reel.speed -= kSlowDown;
  // This also lifts a reel that starts from speed 0: -0.05 becomes 5. The stops are all multiples
  // of 5, so steps of 5 can land on them.
  if (reel.speed <= kSlowest) reel.speed = kSlowest;
  rollReel(reel, reel.speed);
  return false;
}

SlotmachinePopup* SlotmachinePopup::create() { return eng::createObject<SlotmachinePopup>(); }

SlotmachinePopup::SlotmachinePopup() : resultKind(0), speeds{0, 0, 0}, closeButton(nullptr), menu(nullptr), strips{} {}

SlotmachinePopup::~SlotmachinePopup() = default;

bool SlotmachinePopup::init() {
  if (!LayerPopup::init()) return false;
  resultKind = 0;
  shown = false;
  contentLayer->addChild(PopupKit::frameAt("ui_slotbox_001.png", {48, 120}), 0);
  closeButton = PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 794}, this,
                                 &SlotmachinePopup::onClose);
  menu = eng::Menu::create({closeButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  setVisible(false);
  return true;
}

void SlotmachinePopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void SlotmachinePopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}

void SlotmachinePopup::onStop(eng::Object*) {
  UiSound::playButton();
  // The + 1 keeps 0 free to mean that no kind is drawn yet.
  resultKind = static_cast<int>(::lrand48() % kKinds) + 1;
}

SlotmachinePopup::Reel SlotmachinePopup::reelOf(int reel) const {
  Reel state;
  state.speed = speeds[reel - 1];
  for (int s = 0; s < 2; ++s) {
    const eng::Sprite* strip = strips[reel - 1][s];
    // A missing strip keeps present false, so the reel functions skip it.
    if (!strip) continue;
    state.strips[s] = {true, strip->position().y, strip->contentSize().height};
  }
  return state;
}

void SlotmachinePopup::setReel(int reel, const Reel& state) {
  speeds[reel - 1] = state.speed;
  for (int s = 0; s < 2; ++s)
    if (eng::Sprite* strip = strips[reel - 1][s]) strip->setPositionY(state.strips[s].y);
}

void SlotmachinePopup::roll(int reel, float speed) {
  Reel state = reelOf(reel);
  rollReel(state, speed);
  setReel(reel, state);
}

void SlotmachinePopup::actionSlot1Roll(float speed) { roll(1, speed); }
void SlotmachinePopup::actionSlot2Roll(float speed) { roll(2, speed); }
void SlotmachinePopup::actionSlot3Roll(float speed) { roll(3, speed); }

void SlotmachinePopup::update(float) {
  bool allStill = true;
  for (int reel = 1; reel <= kReels; ++reel) {
    Reel state = reelOf(reel);
    // No early exit here: the other reels must still move in this frame. A reel without strips
    // never reports a stop once a kind is drawn, so the board is then left alone.
    if (!stepReel(state, reel, resultKind)) allStill = false;
    setReel(reel, state);
  }
  if (resultKind == 0 || !allStill) return;
  DataPuzzle* board = DataPuzzle::sharedData();
  board->setChangeKindAll(resultKind);
  board->checkAtackStateAll();
}
