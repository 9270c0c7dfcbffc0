// A scroll indicator for a scroll or table view: a thin nine-slice bar beside
// or inside one edge of the view whose length shows how much of the content is
// visible and whose place shows which part. Shown when made or refreshed;
// fadeDelay seconds later it collapses across its thickness.
#pragma once

#include "eng/layer.h"

namespace eng {
class NineSliceSprite;
class ScrollView;
}  // namespace eng

class ScrollBar : public eng::ColorLayer {
 public:
  // Node tag and z order of the bar layer in the view's parent.
  static constexpr int kTag = 1000;
  static constexpr int kZOrder = 1000;

  // A bar of type 1 (inside the right edge), 2 (right of the view), 3 (inside
  // the bottom edge) or 4 (below the view), added to the view's parent (the
  // view must already have one). Null when it cannot be built or attached;
  // callers skip it.
  static ScrollBar* creatScrollbar(eng::ScrollView* view, int type);

  ScrollBar();
  ~ScrollBar() override;
  // Builds the bar for view and type and attaches it to the view's parent;
  // false on failure.
  bool init(eng::ScrollView* view, int type);

  // Sizes the bar for the current content: viewLength / contentLength *
  // viewLength, unless that is below 20 or not below viewLength (the bar then
  // keeps its size).
  void setBarScale();
  // Places the bar for the view's content offset along the axis (design
  // points).
  void setBarPosition(float offset);
  // To call when the view scrolls or its content changes: shows the bar,
  // restarts the delay, resizes and places it.
  void setBarRefresh(eng::ScrollView* view);
  // Scale back to (1, 1) in 0.05 s.
  void fadeIn(float dt);
  // Collapse across the thickness in 0.1 s.
  void fadeOut(float dt);
  // Bar to the start of its track.
  void resetPosition();
  void setCanFadeBar(bool on) { canFade = on; }
  void setFadeDelayTime(float seconds) { fadeDelay = seconds; }

  // Types 1 and 2 are vertical; the bar node and its computed length (design points).
  bool isVertical() const { return type <= 2; }
  eng::NineSliceSprite* getBar() const { return bar; }
  float getBarLength() const { return barLength; }

 private:
  // Offset and content length along the axis.
  float offsetOf(eng::ScrollView* view) const;
  float contentLengthOf(eng::ScrollView* view) const;

  int type;
  float fadeDelay;
  float viewLength;
  float contentLength;
  float scaledLength;
  float barLength;
  bool canFade;
  eng::NineSliceSprite* bar;  // child of the layer
};
