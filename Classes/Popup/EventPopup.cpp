/*
 * Builds a framed popup with a picture and a hidden text on the same rectangle, and animates its
 * content. Showing runs the SmallPopup part first and then showEvent, which lets the content grow
 * from nothing. closeEvent shrinks the content, hides it for a moment and ends in showEvent again.
 */
#include "Popup/EventPopup.h"

#include "Data/DataGameSetup.h"
#include "Popup/PopupKit.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/sprite.h"

namespace {
constexpr int kEventText = 202;
}  // namespace

EventPopup* EventPopup::create() { return eng::createObject<EventPopup>(); }

EventPopup::EventPopup() : picture(nullptr), textLabel(nullptr) {}

EventPopup::~EventPopup() = default;

bool EventPopup::init() {
  if (!SmallPopup::init(
          {{{"ui_bigbox_001.png", {27, 63}}}, "ui_button_close_001.png", "ui_button_close_002.png", {545, 781}}))
    return false;
  textLabel = PopupKit::label(DataGameSetup::sharedDataGameSetup()->getString(kEventText), 27, {467, 638},
                              eng::TextHAlignment::Center, eng::TextVAlignment::Center,
                              eng::Color4B(255, 255, 255, 255), {0, 0}, {87, 129});
  textLabel->setVisible(false);
  contentLayer->addChild(textLabel, 0);
  // Made without an image, so its size is set by hand to match the text's box.
  picture = eng::Sprite::create();
  picture->setContentSize({467, 638});
  picture->setAnchorPoint({0, 0});
  picture->setPosition({87, 129});
  contentLayer->addChild(picture, 0);
  return true;
}

void EventPopup::setShow(bool show) {
  SmallPopup::setShow(show);
  if (show) showEvent();
}

void EventPopup::onClose(eng::Object*) { UiSound::playButton(); }

void EventPopup::showEvent() {
  // Needed after closeEvent, whose toggle leaves the layer hidden.
  contentLayer->setVisible(true);
  contentLayer->setScale(0);
  // Overshoots to 1.1 and settles at 1.0, 0.35 s in all.
  contentLayer->runAction(eng::Sequence::create(eng::ScaleTo::create(0.25f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)));
}

void EventPopup::closeEvent() {
  // The toggle flips the state, so it hides the layer only if it was visible; showEvent follows
  // 0.35 s after the start.
  contentLayer->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.15f, 0),
                                                 eng::ToggleVisibility::create(), eng::DelayTime::create(0.1f),
                                                 eng::CallFunc::create([this] { showEvent(); })}));
}
