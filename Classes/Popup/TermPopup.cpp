/*
 * Builds the popup hidden inside LayerPopup's content layer and leaves showing and hiding to
 * setShow, which onClose calls after the click sound.
 */
#include "Popup/TermPopup.h"

#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/file_utils.h"
#include "eng/menu.h"
#include "eng/sprite.h"

TermPopup* TermPopup::create() { return eng::createObject<TermPopup>(); }

TermPopup::TermPopup() : closeButton(nullptr), menu(nullptr) {}

TermPopup::~TermPopup() = default;

void TermPopup::update(float) {}

bool TermPopup::init() {
  // The base set-up must succeed first, because contentLayer is used below; a failure leaves the
  // popup without frame or button.
  if (!LayerPopup::init()) return false;
  eng::FileUtils& files = eng::FileUtils::instance();
  termsText = files.getStringFromFile(files.fullPathForFilename(kTermsFile));
  shown = false;
  menu = nullptr;
  setShowTouchPriority(-149);
  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {545, 781}, this, &TermPopup::onClose);
  menu = eng::Menu::create({closeButton});
  menu->setPosition({0, 0});
  // Order 1 puts the menu over the frame, which is added at order 0.
  contentLayer->addChild(menu, 1);
  setVisible(false);
  return true;
}

void TermPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void TermPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
