/*
 * Ties the button's lifetime to the heart clock's single listener slot: constructing an item takes
 * the slot from whoever held it, and destroying it gives the slot up only if the item still holds
 * it.
 */
#include "UI/HeartMenuItemSprite.h"

#include "Network/ManagerHeart.h"

HeartMenuItemSprite* HeartMenuItemSprite::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                                 MenuHandler handler) {
  auto* item = new HeartMenuItemSprite();
  item->init(normal, selected, disabled, std::move(handler));
  item->autorelease();
  return item;
}

HeartMenuItemSprite::HeartMenuItemSprite() { ManagerHeart::sharedManagerHeart()->setDelegate(this); }

HeartMenuItemSprite::~HeartMenuItemSprite() {
  // A newer heart button has taken the clock over: leave its registration alone.
  ManagerHeart* heart = ManagerHeart::existingManagerHeart();
  // With buttons A and then B made, destroying A finds B registered and changes nothing.
  if (heart && heart->getDelegate() == static_cast<ManagerHeartDelegate*>(this)) heart->setDelegate(nullptr);
}

void HeartMenuItemSprite::setPositionCenter(eng::Vec2 corner) {
  const eng::Size s = contentSize();
  // An 80 x 60 item given corner (10, 20) is positioned at (50, 50).
  setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

void HeartMenuItemSprite::updateView(ManagerHeart*) {}
