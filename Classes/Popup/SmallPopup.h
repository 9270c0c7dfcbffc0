// The shape of the small popups no screen opens (coin, coupon, credit and event): frames on the
// content layer and a close button in a menu at z 1, opened and closed with the popup animation.
// Each named popup fills in the settings.
#pragma once

#include <vector>

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
}  // namespace eng
class MyMenuItemSprite;

class SmallPopup : public LayerPopup {
 public:
  struct Frame {
    const char* name;
    eng::Vec2 corner;
  };
  struct Settings {
    std::vector<Frame> frames;  // at z 0, in this order
    const char* closeNormal;
    const char* closePressed;
    eng::Vec2 closeCorner;
  };

  SmallPopup();
  ~SmallPopup() override;
  // The frames and the close button; show priority -149.
  bool init(const Settings& settings);
  // Empty; never scheduled.
  void update(float dt) override;

  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true).
  virtual void setShow(bool show);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }
  // The click, then the popup hides.
  virtual void onClose(eng::Object* sender);

  MyMenuItemSprite* getCloseButton() const { return closeButton; }

 private:
  MyMenuItemSprite* closeButton;
  eng::Menu* menu;
};

class CoinPopup : public SmallPopup {
 public:
  static CoinPopup* create();
  bool init() override;
};

class CouponPopup : public SmallPopup {
 public:
  static CouponPopup* create();
  bool init() override;
};

// The credits picture.
class CreditPopup : public SmallPopup {
 public:
  static CreditPopup* create();
  bool init() override;
};
