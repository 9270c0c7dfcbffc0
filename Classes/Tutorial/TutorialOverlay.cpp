/*
 * Builds the dim panels, caption box, finger and next button once in init; the other methods then
 * only move, show or hide them. A derived overlay picks a hole, and placeCover or coverScreen
 * arranges the panels around it. Touches are taken through one listener, which listenFirst
 * installs and which stopListening, onExit or the destructor removes. The virtual coverAlpha and
 * textY are read during init, so their overrides must give the right value by then.
 */
#include "Tutorial/TutorialOverlay.h"

#include <string>

#include "UI/MyMenuItemSprite.h"
#include "UI/TutorialTextView.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"

namespace {
std::string sheetFile(const char* extension) { return std::string(TutorialOverlay::kSheet) + extension; }
}  // namespace

TutorialOverlay::TutorialOverlay()
    : covers{}, nextButton(nullptr), nextMenu(nullptr), finger(nullptr), textView(nullptr) {}

TutorialOverlay::~TutorialOverlay() {
  stopListening();
  eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheetFile(".plist"));
}

void TutorialOverlay::onExit() {
  stopListening();
  BaseLayer::onExit();
}

void TutorialOverlay::listenFirst(std::function<bool(eng::Touch*)> began) {
  // Dropping the pointer alone would leave the old listener registered, so it is removed before a
  // new one is made.
  stopListening();
  touchListener = eng::TouchOneByOneListener::create();
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = std::move(began);
  touchListener->onTouchMoved = [](eng::Touch*) {};
  touchListener->onTouchEnded = [](eng::Touch*) {};
  touchListener->onTouchCancelled = [](eng::Touch*) {};
  // A fixed-priority listener belongs to no node, so it does not go away with the overlay; onExit
  // and the destructor have to remove it.
  eng::Director::instance().eventDispatcher().addWithFixedPriority(touchListener.get(), kTouchPriority);
}

void TutorialOverlay::stopListening() {
  if (!touchListener) return;
  // Without a current director there is no dispatcher to ask, and only the pointer is dropped.
  if (eng::Director* director = eng::Director::current()) director->eventDispatcher().remove(touchListener.get());
  touchListener = nullptr;
}

// Holding a listener is not enough: the dispatcher can have dropped it, as when BaseScene::init
// clears all listeners.
bool TutorialOverlay::isListening() const { return touchListener && touchListener->isRegistered(); }

bool TutorialOverlay::init() {
  if (!BaseLayer::init()) return false;
  // Must come before the sprites below, which look up their frames by name in the cache.
  eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheetFile(".plist"), sheetFile(".png"));

  for (eng::ColorLayer*& cover : covers) {
    cover = eng::ColorLayer::create(eng::Color4B(0, 0, 0, coverAlpha()));
    cover->setVisible(false);
  }
  nextButton = MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("tutorial_text_002.png"),
                                        eng::Sprite::createWithSpriteFrameName("tutorial_text_003.png"), this,
                                        &TutorialOverlay::onNext);
  nextButton->setVisible(false);
  nextMenu = eng::Menu::create({nextButton});
  nextMenu->setPosition(0, 0);
  finger = eng::Sprite::createWithSpriteFrameName("tutorial_finger_001.png");
  finger->setAnchorPoint(eng::Vec2(0, 0));
  finger->setVisible(false);
  textView = TutorialTextView::create();
  // Moves both the caption box and the next button, so both must exist by now.
  placeText(textY());

  for (eng::ColorLayer* cover : covers) addChild(cover);
  addChild(textView);
  addChild(finger);
  addChild(nextMenu);
  nextButton->runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::FadeOut::create(kBlinkSeconds), eng::FadeIn::create(kBlinkSeconds))));
  return true;
}

void TutorialOverlay::setVisibleText(bool shown) { textView->setVisible(shown); }

void TutorialOverlay::placeCover(const eng::Rect& hole, const eng::Rect& band) {
  const float x = hole.origin.x, y = hole.origin.y, right = x + hole.size.width, top = y + hole.size.height;
  const float bandRight = band.origin.x + band.size.width, bandTop = band.origin.y + band.size.height;
  // Left and right take the band's full height, below and above only the hole's width, so no two
  // panels overlap and darken a spot twice. A hole at (54, 75) of 154 x 120 in a band of 640 x 960
  // gives left 54 wide, right from x 208 and 432 wide, below 75 high, above from y 195 and 765
  // high.
  const eng::Rect sides[4] = {
      {band.origin.x, band.origin.y, x - band.origin.x, band.size.height},
      {right, band.origin.y, bandRight - right, band.size.height},
      {x, band.origin.y, hole.size.width, y - band.origin.y},
      {x, top, hole.size.width, bandTop - top},
  };
  for (int i = 0; i < 4; ++i) {
    covers[i]->setPosition(sides[i].origin);
    covers[i]->setContentSize(sides[i].size);
    covers[i]->setVisible(true);
  }
}

void TutorialOverlay::coverScreen(const eng::Rect& hole) {
  // x is tested first, so (-1, -1) covers everything while (0, -1) clears the screen.
  if (hole.origin.x < 0)
    fullCover(true);
  else if (hole.origin.y < 0)
    hideCover();
  else
    placeCover(hole, eng::Rect(eng::Vec2(0, 0), eng::Director::instance().visibleSize()));
}

void TutorialOverlay::fullCover(bool shown) {
  // Panels 1 to 3 may still be shown around an earlier hole.
  hideCover();
  covers[0]->setPosition(0, 0);
  covers[0]->setContentSize(eng::Director::instance().visibleSize());
  covers[0]->setVisible(shown);
}

void TutorialOverlay::hideCover() {
  for (eng::ColorLayer* cover : covers) cover->setVisible(false);
}

void TutorialOverlay::placeText(float y) {
  textView->setPosition(0, y);
  nextButton->setPositionCenter(eng::Vec2(38, y));
}

void TutorialOverlay::rockFinger(eng::Vec2 at, float delay) {
  // A rock still running would reach its own Hide and take the finger away in the middle of the
  // new one; it may also have stopped at an angle, hence the rotation reset.
  finger->stopAllActions();
  finger->setRotation(0);
  const eng::Size size = finger->contentSize();
  const eng::Vec2 anchor = finger->anchorPoint();
  // The position names the anchor point, so the anchor's offset is added to keep the corner at
  // `at`. For a finger of 80 x 100 with anchor (0.5, 1) and `at` (200, 300), the position is (240,
  // 400).
  finger->setPosition(at.x + anchor.x * size.width, at.y + anchor.y * size.height);
  finger->setVisible(true);
  eng::FiniteTimeAction* rock =
      eng::Repeat::create(eng::Sequence::create(eng::RotateTo::create(0.25f, -20), eng::RotateTo::create(0.25f, 0)), 4);
  // The finger is already visible and still during the delay; the rocking itself lasts 4 x 0.5 = 2
  // seconds.
  if (delay > 0)
    finger->runAction(eng::Sequence::create(eng::DelayTime::create(delay), rock, eng::Hide::create()));
  else
    finger->runAction(eng::Sequence::create(rock, eng::Hide::create()));
}
