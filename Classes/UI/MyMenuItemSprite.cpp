/*
 * Runs a button's breathing animation from two flags, one for the normal and one for the selected
 * state. setAni stores the flags and calls onAni, which starts or stops the animation for the
 * state the item is in at that moment. onAni has to be called again after a state change for the
 * other flag to take effect.
 */
#include "UI/MyMenuItemSprite.h"

#include "eng/actions/actions.h"

MyMenuItemSprite* MyMenuItemSprite::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                           MenuHandler handler) {
  auto* item = new MyMenuItemSprite();
  item->init(normal, selected, disabled, std::move(handler));
  item->autorelease();
  return item;
}

MyMenuItemSprite::MyMenuItemSprite() : aniNormal(false), aniSelected(false) {}

MyMenuItemSprite::~MyMenuItemSprite() { stopAllActions(); }

void MyMenuItemSprite::setPositionCenter(eng::Vec2 corner) {
  const eng::Size s = contentSize();
  setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

void MyMenuItemSprite::setAni(bool on) { setAni(on, on); }

void MyMenuItemSprite::setAni(bool whenNormal, bool whenSelected) {
  aniNormal = whenNormal;
  aniSelected = whenSelected;
  onAni();
}

void MyMenuItemSprite::onAni() {
  // After setAni(true, false), an unselected item breathes and a selected one stands still.
  if (isSelected() ? aniSelected : aniNormal) {
    startAni();
  } else {
    stopAni();
  }
}

void MyMenuItemSprite::startAni() { actionNormal(); }

void MyMenuItemSprite::stopAni() {
  stopAllActions();
  // Stopping can catch the item partly stretched, for example at x 1.05, so its normal size is
  // restored here.
  setScale(1.0f);
}

void MyMenuItemSprite::actionNormal() {
  runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::ScaleTo::create(0.4f, 1.1f, 1.0f), eng::ScaleTo::create(0.4f, 1.0f, 1.1f))));
}
