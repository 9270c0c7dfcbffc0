// A two-state touch sprite: a base image, and an overlay that replaces it while the toggle is on.
// A touch that begins on it flips it when it ends (wherever it ends) and then calls the owner back.
// It registers its own swallowing touch listener while it is in the running scene.
#pragma once

#include "UI/MenuHandler.h"
#include "eng/ptr.h"
#include "eng/sprite.h"

namespace eng {
class Touch;
}  // namespace eng

class SpriteToggle : public eng::Sprite {
 public:
  // A new empty toggle, anchor (0, 0): off, enabled, no images, no handler. Null on failure.
  static SpriteToggle* create();

  SpriteToggle();
  ~SpriteToggle() override;
  // Registers the toggle's touch listener (scene-graph order).
  void onEnter() override;
  // Removes the listeners of this node (not its children's).
  void onExit() override;
  // Empty sprite anchored at its lower-left corner; forgets the handler, the overlay, the icon and
  // the state.
  bool init() override;
  // Takes the touch only when the toggle and every ancestor are visible, it is enabled and the
  // point lies in its content rectangle.
  virtual bool onTouchBegan(eng::Touch* touch);
  virtual void onTouchMoved(eng::Touch* touch);
  // Flips the state, then calls the handler with the toggle.
  virtual void onTouchEnded(eng::Touch* touch);

  // Handler called with the toggle after each tap.
  template <class T, class U>
  void addTarget(T* target, void (U::*handler)(eng::Object*)) {
    selector = bindMenuHandler(target, handler);
  }
  // The same with a bound handler.
  void addTarget(MenuHandler handler) { selector = std::move(handler); }
  // Base image from the sheet frame normalFrame (null: a fresh toggle instead) and the overlay of
  // toggledFrame at the toggle's current position in its own space, lower-left anchored; then
  // the current state is applied.
  void setImage(const char* normalFrame, const char* toggledFrame);
  // Sets the state without calling back: on shows the overlay and sets the toggle's own opacity to
  // 0; off hides the overlay, opacity 255. Then applies the breathing flags.
  void setIsToggled(bool on);
  bool getIsToggled() const { return toggled; }
  // A disabled toggle takes no touch; state and images stay.
  void setIsEnabled(bool on) { enabled = on; }
  bool getIsEnabled() const { return enabled; }
  // Stores a priority the listener does not read.
  void setTouchPriority(int priority) { touchPriority = priority; }
  // Sets the breathing flags without applying them.
  void setAni(bool whenOff, bool whenOn) {
    aniNormal = whenOff;
    aniToggled = whenOn;
  }
  // The flag of the current state decides: breathe, or stop every action and stand at scale 1.
  void onAni();
  void startAni();
  void stopAni();
  // Replaces the icon child (scale 0.7 at (0, 0)) with the sheet frame; null only removes it.
  void setIconImage(const char* frame);
  // True when the touch point lies in (0, 0, content width, content height) of the toggle's space.
  bool containsTouchLocation(eng::Touch* touch) const;
  // The overlay, or null before setImage.
  eng::Sprite* getToggledSprite() const { return toggledSprite; }

 private:
  MenuHandler selector;
  int touchPriority;
  eng::Sprite* toggledSprite;  // child of the toggle
  eng::Sprite* iconSprite;     // child of the toggle
  bool enabled;
  bool toggled;
  bool aniNormal;
  bool aniToggled;
};
