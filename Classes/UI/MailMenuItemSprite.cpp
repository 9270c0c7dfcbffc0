/*
 * Builds a mail button from its images and handler and places it by its lower-left corner; a mail
 * update only reaches the empty updateData.
 */
#include "UI/MailMenuItemSprite.h"

MailMenuItemSprite* MailMenuItemSprite::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                               MenuHandler handler) {
  auto* item = new MailMenuItemSprite();
  item->init(normal, selected, disabled, std::move(handler));
  item->autorelease();
  return item;
}

MailMenuItemSprite::MailMenuItemSprite() = default;

MailMenuItemSprite::~MailMenuItemSprite() = default;

void MailMenuItemSprite::setPositionCenter(eng::Vec2 corner) {
  const eng::Size s = contentSize();
  // Half the size is added on each axis: a 60 x 40 item at corner (0, 0) goes to (30, 20).
  setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

void MailMenuItemSprite::updateView(ManagerMail*) { updateData(); }
