/*
 * Draws a bar whose length is the visible share of a scroll view's content and whose place follows
 * the content offset. init works out both and hangs the bar on the view's parent. After that the
 * bar does not watch the view, so the owner calls setBarRefresh on scrolling or new content.
 * Sizing must run before placing, because setBarPosition reads the barLength that setBarScale
 * computes.
 */
#include "UI/ScrollBar.h"

#include "eng/actions/actions.h"
#include "eng/log.h"
#include "eng/nine_slice_sprite.h"
#include "eng/widgets/scroll_view.h"

namespace {
// Length of the bar image along the axis; the bar is never drawn shorter.
constexpr float kImageLength = 20;
// Thickness of the bar image.
constexpr float kThickness = 10;
}  // namespace

ScrollBar* ScrollBar::creatScrollbar(eng::ScrollView* view, int type) {
  auto* bar = new ScrollBar();
  // Every false return in init comes before the object joins the view's parent, so nothing else
  // holds it when it is deleted.
  if (!bar->init(view, type)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

ScrollBar::ScrollBar()
    : type(1),
      fadeDelay(1.0f),
      viewLength(0),
      contentLength(0),
      scaledLength(0),
      barLength(0),
      canFade(true),
      bar(nullptr) {}

ScrollBar::~ScrollBar() = default;

bool ScrollBar::init(eng::ScrollView* view, int barType) {
  type = barType;
  fadeDelay = 1.0f;
  canFade = true;
  setAnchorPoint({0, 0});
  if (!eng::ColorLayer::init(eng::Color4B(0, 255, 0, 0))) return false;
  if (!view || !view->parent()) {
    eng::log("ScrollBar::creatScrollbar: the view is not in a parent");
    return false;
  }

  if (isVertical()) {
    bar = eng::NineSliceSprite::create("ornlibs/barV.png", eng::Rect(0, 0, kThickness, kImageLength),
                                       eng::Rect(1, 4, 8, 12));
    if (!bar) return false;  // the bar image is missing (logged by the loader)
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition({bar->contentSize().width / 2, 0});
  } else {
    bar = eng::NineSliceSprite::create("ornlibs/barH.png", eng::Rect(0, 0, kImageLength, kThickness),
                                       eng::Rect(4, 1, 12, 8));
    if (!bar) return false;
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition({0, 0});
  }

  const eng::Size viewSize = view->viewSize();
  viewLength = isVertical() ? viewSize.height : viewSize.width;
  contentLength = scaledLength = contentLengthOf(view);
  const float offset = offsetOf(view);

  const eng::Vec2 at = view->position();
  // For a horizontal bar 10 thick this is 6, so its centre line lies 6 above (type 3) or below
  // (type 4) at.y.
  const float halfBar = bar->contentSize().height / 2 + 1;
  switch (type) {
    case 1:
      setPosition({at.x + viewSize.width - 10, at.y});
      break;
    case 2:
      setPosition({at.x + viewSize.width, at.y});
      break;
    case 3:
      setPosition({at.x, at.y + halfBar});
      break;
    default:
      setPosition({at.x, at.y - halfBar});
      break;
  }
  setVisible(viewLength < contentLength);

  addChild(bar);
  setBarScale();
  setBarPosition(offset);
  view->parent()->addChild(this, kZOrder, kTag);
  scheduleOnce(&ScrollBar::fadeOut, fadeDelay);
  return true;
}

void ScrollBar::setBarScale() {
  scaledLength = contentLength;
  // Empty content takes the full view length instead of dividing by zero. A view of 400 over
  // content of 10000 gives 16, under the image's 20, and the sprite then keeps its size.
  barLength = contentLength > 0 ? viewLength / contentLength * viewLength : viewLength;
  if (barLength < kImageLength || barLength >= viewLength) return;
  bar->setPreferredSize(isVertical() ? eng::Size(kThickness, barLength) : eng::Size(barLength, kThickness));
}

void ScrollBar::setBarPosition(float offset) {
  if (contentLength <= 0) return;  // nothing to scroll, nowhere to go
  // With viewLength 400 and contentLength 1000 the bar is 160 long: offset 0 gives 160 + 400 *
  // -0.4 = 0, and offset -600 gives 160 + 400 * 0.2 = 240, where the bar ends at 400. A place
  // beyond the track, as when the content is pulled past its end, is ignored and the bar stays
  // where it was.
  const float p = barLength + viewLength * ((-offset - viewLength) / contentLength);
  const float last = viewLength - barLength + 1;
  if (isVertical()) {
    if (p >= 0 && p <= last) bar->setPositionY(p);
  } else {
    if (p > 0 && p <= last) bar->setPositionX(p);
  }
}

void ScrollBar::setBarRefresh(eng::ScrollView* view) {
  if (!view) return;
  if (bar->scaleX() == 0 || bar->scaleY() == 0) fadeIn(0);
  // Drops the pending fadeOut so that the delay counts from the latest refresh; otherwise an older
  // timer would collapse the bar during scrolling.
  unscheduleAllCallbacks();
  scheduleOnce(&ScrollBar::fadeOut, fadeDelay);
  const float offset = offsetOf(view);
  contentLength = contentLengthOf(view);
  setVisible(viewLength < contentLength);
  if (contentLength != scaledLength) setBarScale();
  setBarPosition(offset);
}

void ScrollBar::fadeIn(float) {
  if (canFade) bar->runAction(eng::ScaleTo::create(0.05f, 1, 1));
}

void ScrollBar::fadeOut(float) {
  // Tested when the timer fires, so switching fading off also stops a collapse already scheduled.
  if (!canFade) return;
  bar->runAction(isVertical() ? eng::ScaleTo::create(0.1f, 0, 1) : eng::ScaleTo::create(0.1f, 1, 0));
}

void ScrollBar::resetPosition() {
  if (isVertical()) {
    bar->setPositionY(0);
  } else {
    bar->setPositionX(0);
  }
}

float ScrollBar::offsetOf(eng::ScrollView* view) const {
  return isVertical() ? view->contentOffset().y : view->contentOffset().x;
}

float ScrollBar::contentLengthOf(eng::ScrollView* view) const {
  const eng::Size content = view->container() ? view->container()->contentSize() : eng::Size();
  return isVertical() ? content.height : content.width;
}
