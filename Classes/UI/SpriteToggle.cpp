/*
 * Turns a sprite into an on/off switch by showing a child overlay in place of its own image. A
 * touch accepted in onTouchBegan comes back to onTouchEnded, which flips the state and calls the
 * handler. Taps, code and setImage all change the look through setIsToggled, which also starts or
 * stops the breathing, so flags given to setAni show at the next state change or onAni call.
 */
#include "UI/SpriteToggle.h"

#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/touch.h"

SpriteToggle* SpriteToggle::create() { return eng::createObject<SpriteToggle>(); }

SpriteToggle::SpriteToggle()
    : touchPriority(0),
      toggledSprite(nullptr),
      iconSprite(nullptr),
      enabled(true),
      toggled(false),
      aniNormal(false),
      aniToggled(false) {}

SpriteToggle::~SpriteToggle() = default;

void SpriteToggle::onEnter() {
  // The listener's callbacks hold a raw pointer to the toggle, so onExit must remove it; entering
  // the scene again makes a new one.
  eng::TouchOneByOneListener* listener = eng::TouchOneByOneListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
  listener->onTouchMoved = [this](eng::Touch* t) { onTouchMoved(t); };
  listener->onTouchEnded = [this](eng::Touch* t) { onTouchEnded(t); };
  eng::Director::instance().eventDispatcher().addWithSceneGraphPriority(listener, this);
  eng::Sprite::onEnter();
}

void SpriteToggle::onExit() {
  if (eng::Director* director = eng::Director::current()) director->eventDispatcher().removeForNode(this);
  eng::Sprite::onExit();
}

bool SpriteToggle::init() {
  if (!eng::Sprite::init()) return false;
  setAnchorPoint({0, 0});  // placed by its lower-left corner, like the overlay inside it
  // setImage without a base frame runs init again on a toggle in use, so old children are removed
  // here and the handler has to be added afterwards.
  selector = {};
  if (toggledSprite) toggledSprite->removeFromParent(true);
  if (iconSprite) iconSprite->removeFromParent(true);
  toggledSprite = nullptr;
  iconSprite = nullptr;
  toggled = false;
  enabled = true;
  aniNormal = false;
  aniToggled = false;
  return true;
}

bool SpriteToggle::onTouchBegan(eng::Touch* touch) {
  // A hidden toggle stays registered while it is in the scene, so visibility has to be tested
  // here.
  return isVisibleInTree() && enabled && containsTouchLocation(touch);
}

void SpriteToggle::onTouchMoved(eng::Touch*) {}

void SpriteToggle::onTouchEnded(eng::Touch*) {
  setIsToggled(!toggled);
  if (selector) {
    eng::Ptr<SpriteToggle> keep(this);  // the handler may remove the toggle
    selector(this);
  }
}

void SpriteToggle::setImage(const char* normalFrame, const char* toggledFrame) {
  if (normalFrame) {
    setSpriteFrame(normalFrame);
  } else {
    init();
  }
  if (toggledSprite) toggledSprite->removeFromParent(true);
  toggledSprite = eng::Sprite::createWithSpriteFrameName(toggledFrame ? toggledFrame : "");
  toggledSprite->setAnchorPoint({0, 0});
  toggledSprite->setPosition(position());
  toggledSprite->setVisible(false);
  addChild(toggledSprite);
  setIsToggled(toggled);
}

void SpriteToggle::setIsToggled(bool on) {
  toggled = on;
  if (toggledSprite) toggledSprite->setVisible(on);
  // The overlay is a child, so hiding the toggle would hide it too; only the toggle's own opacity
  // changes.
  setOpacity(on ? 0 : 255);
  onAni();
}

void SpriteToggle::onAni() {
  if (toggled ? aniToggled : aniNormal) {
    startAni();
  } else {
    stopAni();
  }
}

void SpriteToggle::startAni() {
  runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::ScaleTo::create(0.4f, 1.1f, 1.0f), eng::ScaleTo::create(0.4f, 1.0f, 1.1f))));
}

void SpriteToggle::stopAni() {
  // This also ends actions the owner started on the toggle. The scale is reset because a breath
  // cut short would leave the sprite stretched.
  stopAllActions();
  setScale(1.0f);
}

void SpriteToggle::setIconImage(const char* frame) {
  if (iconSprite) iconSprite->removeFromParent(true);
  iconSprite = nullptr;
  if (!frame) return;
  iconSprite = eng::Sprite::createWithSpriteFrameName(frame);
  iconSprite->setScale(0.7f);
  iconSprite->setPosition({0, 0});
  addChild(iconSprite);
}

bool SpriteToggle::containsTouchLocation(eng::Touch* touch) const {
  const eng::Size s = contentSize();
  return eng::Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(touch->location()));
}
