/*
 * Builds a menu button out of a gate picture, three rings and a pointing finger, and switches
 * these between the gate's states. Everything is created once in init() with rings and finger
 * hidden; later calls only show, hide or turn them. Opening the gate starts the rings and removes
 * the finger, and repeated calls are harmless to turns already running.
 */
#include "Scene/KeyMenuItemSprite.h"

#include "eng/actions/ease_actions.h"
#include "eng/actions/repeat.h"
#include "eng/actions/rotate_actions.h"
#include "eng/actions/sequence.h"
#include "eng/sprite.h"

namespace {

constexpr const char* kGateImage = "game_map_ui_stage_006.png";
constexpr const char* kLastGateImage = "game_map_effect_100_001.png";

// Lower-left corner of each ring, and its turn: degrees every so many seconds.
constexpr eng::Vec2 kRingCorners[3] = {{43, 17}, {82, 2}, {94, 28}};
// The first ring turns at 120 degrees a second against the other two, which run at 180 and 360.
constexpr float kRingDegrees[3] = {-360, 360, 360};
constexpr float kRingSeconds[3] = {3, 2, 1};

}  // namespace

KeyMenuItemSprite* KeyMenuItemSprite::create(MenuHandler handler) {
  KeyMenuItemSprite* item = eng::createObject<KeyMenuItemSprite>();
  if (item) item->setCallback(std::move(handler));
  return item;
}

KeyMenuItemSprite::KeyMenuItemSprite() : rings{nullptr, nullptr, nullptr}, finger(nullptr) {}

KeyMenuItemSprite::~KeyMenuItemSprite() { stopAllActions(); }

bool KeyMenuItemSprite::init() {
  // The base starts without images or callback: setImages() supplies the first, create() the
  // second once init() has succeeded.
  if (!eng::MenuItemSprite::init(nullptr, nullptr, nullptr, {})) return false;
  setImages(kGateImage);
  const char* ringFrames[3] = {"game_map_ui_stage_007.png", "game_map_ui_stage_008.png", "game_map_ui_stage_009.png"};
  for (int i = 0; i < 3; ++i) {
    rings[i] = eng::Sprite::createWithSpriteFrameName(ringFrames[i]);
    const eng::Size s = rings[i]->contentSize();
    // Half the ring's size is added because the table holds corners: a 40 x 30 ring at (43, 17) is
    // placed at (63, 32).
    rings[i]->setPosition(kRingCorners[i] + eng::Vec2(s.width / 2, s.height / 2));
    rings[i]->setVisible(false);
  }
  finger = eng::Sprite::createWithSpriteFrameName("tutorial_finger_001.png");
  // With its anchor in the corner the finger swings around that corner, not around its middle.
  finger->setAnchorPoint({0, 0});
  const eng::Size ring3 = rings[2]->contentSize();
  finger->setPosition(eng::Vec2(70, -25) + eng::Vec2(ring3.width / 2, ring3.height / 2));
  // The swing between -15 and 15 degrees runs from the start, even while hidden, so showGuide()
  // only has to switch visibility.
  finger->runAction(
      eng::RepeatForever::create(eng::Sequence::create(eng::EaseInOut::create(eng::RotateTo::create(0.3f, -15), 2),
                                                       eng::EaseInOut::create(eng::RotateTo::create(0.3f, 15), 2))));
  finger->setVisible(false);
  for (eng::Sprite* ring : rings) addChild(ring, 1);
  addChild(finger, 1);
  return true;
}

// Each state gets a sprite of its own.
void KeyMenuItemSprite::setImages(const char* frame) {
  setNormalImage(eng::Sprite::createWithSpriteFrameName(frame));
  setSelectedImage(eng::Sprite::createWithSpriteFrameName(frame));
  setDisabledImage(eng::Sprite::createWithSpriteFrameName(frame));
}

void KeyMenuItemSprite::setPositionCenter(eng::Vec2 corner) {
  const eng::Size s = contentSize();
  setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

void KeyMenuItemSprite::setKeyCount(bool open) {
  // A closed gate does not hide rings that an earlier call has shown.
  if (!open) return;
  for (eng::Sprite* ring : rings) ring->setVisible(true);
  actionKey();
}

void KeyMenuItemSprite::actionKey() {
  for (int i = 0; i < 3; ++i) {
    // The map refreshes the gates many times a visit: a turn that runs already is left as it is,
    // so the rings keep their speed.
    if (rings[i]->getActionByTag(kRingTurnTag)) continue;
    eng::Action* turn = eng::RepeatForever::create(eng::RotateBy::create(kRingSeconds[i], kRingDegrees[i]));
    turn->setTag(kRingTurnTag);
    rings[i]->runAction(turn);
  }
  finger->setVisible(false);
}

void KeyMenuItemSprite::showGuide(bool show) { finger->setVisible(show); }

void KeyMenuItemSprite::setKeyLast() { setImages(kLastGateImage); }
