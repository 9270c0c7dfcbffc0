// What the three tutorial overlays share: the four dim panels around a hole, the blinking next
// button in its menu, the pointing finger and the caption box, all from the sheet
// "tutorial/tutorial_0", which the overlay loads while it lives.
#pragma once

#include <functional>

#include "UI/BaseLayer.h"
#include "eng/geometry.h"
#include "eng/ptr.h"

namespace eng {
class ColorLayer;
class Menu;
class Object;
class Sprite;
class Touch;
class TouchOneByOneListener;
}  // namespace eng

class MyMenuItemSprite;
class TutorialTextView;

class TutorialOverlay : public BaseLayer {
 public:
  // Sprite sheet of the overlays' frames.
  static constexpr const char* kSheet = "tutorial/tutorial_0";
  // Seconds of one half of the next button's blinking (fade out, then fade in).
  static constexpr float kBlinkSeconds = 0.4f;

  TutorialOverlay();
  // Removes its touch listener, and the sheet's frames from the frame cache.
  ~TutorialOverlay() override;
  // Leaving the scene in any way removes the touch listener.
  void onExit() override;
  // The base, the sheet, the nodes (panels hidden, caption box shown and empty, next button and
  // finger hidden) attached as panels, caption box, finger, next menu; the next button blinks.
  bool init() override;

  // Next button's call-back.
  virtual void onNext(eng::Object* sender) = 0;
  // Shows or hides the caption box.
  void setVisibleText(bool shown);

  TutorialTextView* getTextView() const { return textView; }
  MyMenuItemSprite* getNextButton() const { return nextButton; }
  eng::Sprite* getFinger() const { return finger; }
  // Panel 0 left, 1 right, 2 below, 3 above the hole.
  eng::ColorLayer* getCover(int side) const { return covers[side]; }

 protected:
  // Alpha of the dim panels (of 255).
  virtual std::uint8_t coverAlpha() const { return 128; }
  // y of the caption box's and the next button's lower-left corners.
  virtual float textY() const { return 480; }
  // The four panels placed around hole inside band and shown; the hole stays clear.
  void placeCover(const eng::Rect& hole, const eng::Rect& band);
  // The map tutorials' cover: the whole visible screen but for the hole; x < 0 covers it all,
  // y < 0 nothing.
  void coverScreen(const eng::Rect& hole);
  // Panel 0 over the whole visible screen, shown or not; the three others hidden.
  void fullCover(bool shown);
  void hideCover();
  // The caption box and the next button with their lower-left corners at (0, y) and (38, y).
  void placeText(float y);
  // A swallowing one-by-one listener at fixed priority -178, ahead of every listener that follows
  // the scene graph: began answers whether the touch is claimed; moved and ended do nothing.
  // Replaces the overlay's listener, if any.
  void listenFirst(std::function<bool(eng::Touch*)> began);
  // The listener removed (nothing when there is none).
  void stopListening();
  bool isListening() const;
  // Finger with its lower-left corner at `at`, shown, rocking 4 times (to -20 degrees and back,
  // 0.25 s each) about its current anchor, then hidden; `delay` seconds first.
  void rockFinger(eng::Vec2 at, float delay);

  // Priority of the map tutorials' listener.
  static constexpr int kTouchPriority = -178;

  eng::ColorLayer* covers[4];
  MyMenuItemSprite* nextButton;
  eng::Menu* nextMenu;
  eng::Sprite* finger;
  TutorialTextView* textView;
  eng::Ptr<eng::TouchOneByOneListener> touchListener;
};
