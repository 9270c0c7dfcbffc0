/*
 * Builds simple popups from a list of pictures and one close button, so that each named popup is
 * little more than a Settings value. A popup's own init passes its settings to the shared init,
 * which fills the content layer; a tap on the button then comes back through onClose to setShow.
 */
#include "Popup/SmallPopup.h"

#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"

SmallPopup::SmallPopup() : closeButton(nullptr), menu(nullptr) {}

SmallPopup::~SmallPopup() = default;

bool SmallPopup::init(const Settings& settings) {
  // Must come first, since the frames and menu below are added to the base popup's contentLayer.
  if (!LayerPopup::init()) return false;
  setShowTouchPriority(-149);
  for (const Frame& frame : settings.frames) contentLayer->addChild(PopupKit::frameAt(frame.name, frame.corner), 0);
  closeButton =
      PopupKit::button(settings.closeNormal, settings.closePressed, settings.closeCorner, this, &SmallPopup::onClose);
  menu = eng::Menu::create({closeButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  return true;
}

void SmallPopup::update(float) {}

void SmallPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void SmallPopup::onClose(eng::Object*) {
  UiSound::playButton();
  // This call is virtual, so a subclass that overrides setShow also changes what the close button
  // does.
  setShow(false);
}

CoinPopup* CoinPopup::create() { return eng::createObject<CoinPopup>(); }

// The empty list means no frames: this popup has just its close button.
bool CoinPopup::init() { return SmallPopup::init({{}, "ui_button_x_001.png", "ui_button_x_002.png", {545, 781}}); }

CouponPopup* CouponPopup::create() { return eng::createObject<CouponPopup>(); }

bool CouponPopup::init() {
  return SmallPopup::init(
      {{{"ui_smallbox_001.png", {47, 143}}}, "ui_button_close_001.png", "ui_button_close_002.png", {538, 680}});
}

CreditPopup* CreditPopup::create() { return eng::createObject<CreditPopup>(); }

bool CreditPopup::init() {
  // The box is listed before the picture because the frames share z 0 and a later one lies on top.
  return SmallPopup::init({{{"ui_bigbox_001.png", {27, 63}}, {"credit_001.png", {82, 234}}},
                           "ui_button_close_001.png",
                           "ui_button_close_002.png",
                           {545, 781}});
}
