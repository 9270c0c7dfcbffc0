/*
 * Shows one message and sends the player's answer to the delegate. init builds all three buttons,
 * and setOkButton, setOnlyOkButton and setVersionCheck then choose which are seen, which images
 * they carry and how tall the label is. Choose the buttons before calling setText with extra
 * height, since setOkButton and setOnlyOkButton put the label box back to a fixed size. Each
 * button ends in answer, which plays the sound, hides the dialog and calls the delegate.
 */
#include "UI/WarningPopup.h"

#include "Data/DataGameSetup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Both boxes have the same top, 363 + 211 = 413 + 161 = 574; the short one starts 50 higher and
// leaves room for the buttons.
const eng::Size kFullBox(466, 211);
const eng::Vec2 kFullCorner(92, 363);
const eng::Size kShortBox(466, 161);
const eng::Vec2 kShortCorner(92, 413);

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

}  // namespace

WarningPopup* WarningPopup::create() { return eng::createObject<WarningPopup>(); }

WarningPopup::WarningPopup()
    : closeButton(nullptr), yesButton(nullptr), noButton(nullptr), buttonMenu(nullptr), messageLabel(nullptr) {}

WarningPopup::~WarningPopup() { removeAllChildren(true); }

void WarningPopup::update(float) {}

bool WarningPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  buttonMenu = nullptr;
  setShowTouchPriority(-168);

  eng::Sprite* background = frame("ui_shop_box_pop_001.png");
  background->setAnchorPoint({0, 0});
  background->setPosition({23, 310});
  background->setTag(kBackgroundTag);

  closeButton = MyMenuItemSprite::create(frame("ui_button_close_001.png"), frame("ui_button_close_002.png"), this,
                                         &WarningPopup::onClose);
  closeButton->setPositionCenter({538, 572});
  yesButton = MyMenuItemSprite::create(frame("ui_button_yes_001.png"), frame("ui_button_yes_002.png"), this,
                                       &WarningPopup::onOk);
  yesButton->setPositionCenter({339, 350});
  yesButton->setVisible(false);
  noButton = MyMenuItemSprite::create(frame("ui_button_no_001.png"), frame("ui_button_no_002.png"), this,
                                      &WarningPopup::onClose);
  noButton->setPositionCenter({126, 350});
  noButton->setVisible(false);
  buttonMenu = eng::Menu::create({closeButton, yesButton, noButton});
  buttonMenu->setPosition({0, 0});

  messageLabel = eng::TextLabel::create(DataGameSetup::sharedDataGameSetup()->getString(34), "font.ttf", 27, kFullBox,
                                        eng::TextHAlignment::Center, eng::TextVAlignment::Center);
  messageLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
  messageLabel->setAnchorPoint({0.5f, 0.5f});
  setLabelBox(kFullBox, kFullCorner);

  contentLayer->addChild(background, 0);
  contentLayer->addChild(messageLabel, 0);
  contentLayer->addChild(buttonMenu, 1);
  return true;
}

void WarningPopup::setShow(bool show, bool) { LayerPopup::setShow(show, true); }

// Changes only visibility and the label box; images and button positions stay as last set.
void WarningPopup::setOkButton(bool yesNo) {
  yesButton->setVisible(yesNo);
  noButton->setVisible(yesNo);
  closeButton->setVisible(!yesNo);
  if (yesNo) {
    setLabelBox(kShortBox, kShortCorner);
  } else {
    setLabelBox(kFullBox, kFullCorner);
  }
}

// The unnamed int is not used; it only selects this overload.
void WarningPopup::setOkButton(bool yesNo, int) {
  setOkButton(yesNo);
  yesButton->setNormalImage(frame("ui_button_restore_001.png"));
  yesButton->setSelectedImage(frame("ui_button_restore_002.png"));
  noButton->setNormalImage(frame("ui_button_start_001.png"));
  noButton->setSelectedImage(frame("ui_button_start_002.png"));
}

void WarningPopup::setOnlyOkButton(bool only) {
  yesButton->setVisible(only);
  noButton->setVisible(!only);
  closeButton->setVisible(!only);
  yesButton->setNormalImage(frame("ui_button_lvup_001.png"));
  yesButton->setSelectedImage(frame("ui_button_lvup_002.png"));
  yesButton->setPositionX(320);
  if (only) {
    setLabelBox(kShortBox, kShortCorner);
  } else {
    setLabelBox(kFullBox, kFullCorner);
  }
}

// Call it after the two-argument setOkButton, which would put the start images back on the no
// button.
void WarningPopup::setVersionCheck() {
  noButton->setNormalImage(frame("ui_button_LATER_001.png"));
  noButton->setSelectedImage(frame("ui_button_LATER_002.png"));
}

void WarningPopup::setText(const char* text) { messageLabel->setText(text ? text : ""); }

void WarningPopup::setText(const char* text, int size) {
  messageLabel->setSystemFontSize(static_cast<float>(size));
  setText(text);
}

void WarningPopup::setText(const char* text, int size, int extraHeight) {
  messageLabel->setSystemFontSize(static_cast<float>(size));
  // Growth starts from the current box, so a second call adds to the first. With 51 on the short
  // box the height becomes 161 + 51 = 212 and the buttons go down 51 / 2 = 25.
  const eng::Size box = messageLabel->dimensions();
  messageLabel->setDimensions({box.width, box.height + static_cast<float>(extraHeight)});
  const float down = static_cast<float>(extraHeight / 2);
  yesButton->setPositionY(yesButton->positionY() - down);
  noButton->setPositionY(noButton->positionY() - down);
  setText(text);
}

void WarningPopup::onOk(eng::Object*) { answer(1); }

void WarningPopup::onClose(eng::Object*) { answer(0); }

void WarningPopup::setLabelBox(eng::Size box, eng::Vec2 corner) {
  messageLabel->setDimensions(box);
  // The label is anchored at its centre, so the full box gives (92 + 233, 363 + 105.5) = (325,
  // 468.5).
  messageLabel->setPosition(corner + eng::Vec2(box.width / 2, box.height / 2));
}

void WarningPopup::answer(int action) {
  UiSound::playButton();
  // Hidden before the delegate is told, so a delegate that shows this dialog again from its
  // callback is not undone by the hide.
  setShow(false, true);
  if (delegate) delegate->onPopupNextAction(this, action);
}
