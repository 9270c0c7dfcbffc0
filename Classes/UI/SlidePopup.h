// A panel lying mostly off a screen edge with a tab sticking out; a tap on the tab slides it in or
// out in 0.3 s. Its images come from one frame-name pattern with a "%03d": 1 and 2 the closed tab
// (normal, pressed), 3 the background, 4 and 5 the open tab.
#pragma once

#include <vector>

#include "UI/SlidePopupDelegate.h"
#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {
class Touch;
class Action;
class Menu;
class Sprite;
}  // namespace eng

class MyMenuItemSprite;

class SlidePopup : public eng::ColorLayer {
 public:
  // Seconds a slide takes.
  static constexpr float kSlideSeconds = 0.3f;

  // A new closed panel without images; null on failure.
  static SlidePopup* create();

  SlidePopup();
  ~SlidePopup() override;
  void onEnter() override;
  void onExit() override;
  // Transparent; the tab button in its menu at z 1; false when the layer fails.
  bool init() override;
  // Do nothing.
  virtual void touchesBegan(const std::vector<eng::Touch*>&) {}
  virtual void touchesMoved(const std::vector<eng::Touch*>&) {}
  virtual void touchesEnded(const std::vector<eng::Touch*>&) {}

  // Stores the pattern (the pointer: it must outlive the panel), adds the background and gives the
  // tab its closed images; the panel takes the background's size.
  void setImgPath(const char* pattern);
  // 0: comes in from the left edge; 1: from the right. Read by setStartEndX.
  void setDirection(int direction) { this->direction = direction; }
  // Closed and open x of the panel in its parent (design points); places the tab and background.
  void setStartEndX(float startX, float endX);
  // Opens or closes: tab images, then a 0.3 s move to endX or startX at the current y (a slide
  // still running is stopped first). The delegate is not told.
  void setShow(bool open);
  // The last state given to setShow.
  bool getShow() const { return open; }
  // Tab button's callback: button sound, setShow(!open), then the delegate's onShow.
  void onShow(eng::Object* sender);
  // Enables or disables the tab button.
  void setEnable(bool enabled);
  void setDelegate(SlidePopupDelegate* delegate) { this->delegate = delegate; }
  // Do nothing (no close button is made).
  void setTouchPriority(int) {}
  void setClose(const char*, int, int) {}
  // The tab button (owned by the tab menu).
  MyMenuItemSprite* getTabButton() const { return tabButton; }

 private:
  void setTabImages(int normal, int pressed);

  SlidePopupDelegate* delegate;
  bool open;
  int direction;
  float startX;
  float endX;
  const char* imagePattern;
  eng::Sprite* background;
  MyMenuItemSprite* tabButton;
  eng::Menu* tabMenu;
  eng::Ptr<eng::Action> slide_;  // the last move started (stopping a finished one does nothing)
};
