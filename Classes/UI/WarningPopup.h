// The one message and confirmation dialog: a panel with a text and either a close button or a yes
// and a no button. Answers its delegate with onPopupNextAction: 1 yes (or the single OK button),
// 0 no or close; always opens and closes with the popup animation.
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;

class WarningPopup : public LayerPopup {
 public:
  // Tag of the background panel.
  static constexpr int kBackgroundTag = 10000;

  // A new dialog showing string-table entry 34 and only its close button; null on failure.
  static WarningPopup* create();

  WarningPopup();
  // Removes all children with clean-up.
  ~WarningPopup() override;
  // Empty; never scheduled.
  void update(float dt) override;
  // Panel, message (string 34), the close button shown, yes and no hidden; show priority -168.
  bool init() override;
  // LayerPopup::setShow(show, true), whatever animate says.
  void setShow(bool show, bool animate) override;

  // true: yes and no buttons, short label (466 x 161 at (92, 413)); false: the close button alone,
  // full-height label (466 x 211 at (92, 363)).
  void setOkButton(bool yesNo);
  // As setOkButton(yesNo), with the restore images on yes and the start images on no.
  void setOkButton(bool yesNo, int);
  // true: one centred OK button (the yes button with the level-up images), short label; false: the
  // no and close buttons, full-height label.
  void setOnlyOkButton(bool only);
  // The no button shows the "later" images.
  void setVersionCheck();
  // Sets the message.
  void setText(const char* text);
  // Sets the label's system-font size (the TTF size it was made with stays), then the text.
  void setText(const char* text, int size);
  // As above; the label box grows by extraHeight about its centre and the yes and no buttons move
  // down by extraHeight / 2 (integer halving).
  void setText(const char* text, int size, int extraHeight);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  // Button handlers: button sound, hide, then onPopupNextAction(this, 1) or (this, 0).
  void onOk(eng::Object* sender);
  void onClose(eng::Object* sender);

  // The dialog's nodes (owned by the content layer).
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  MyMenuItemSprite* getYesButton() const { return yesButton; }
  MyMenuItemSprite* getNoButton() const { return noButton; }
  eng::TextLabel* getMessageLabel() const { return messageLabel; }

 private:
  // Label box of this size with its lower-left corner at corner.
  void setLabelBox(eng::Size box, eng::Vec2 corner);
  void answer(int action);

  MyMenuItemSprite* closeButton;
  MyMenuItemSprite* yesButton;
  MyMenuItemSprite* noButton;
  eng::Menu* buttonMenu;
  eng::TextLabel* messageLabel;
};
