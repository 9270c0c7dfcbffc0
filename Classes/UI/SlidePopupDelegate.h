// Listener of a slide panel.
#pragma once

class SlidePopup;

class SlidePopupDelegate {
 public:
  virtual ~SlidePopupDelegate() = default;
  // The player's tap on the tab opened (true) or closed (false) the panel.
  virtual void onShow(SlidePopup* panel, bool open) {}
};
