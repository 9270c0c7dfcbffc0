/*
 * Drives a popup's open and close cycle around one shown flag, one touch listener and one content
 * layer. setShow is the entry point: it updates the flag, adds or removes the listener, starts the
 * matching animation and finally informs the delegate. Only the content layer is scaled, so the
 * dim layer keeps its full size until the whole popup turns invisible. init clears the delegate,
 * so setDelegate belongs after it.
 */
#include "UI/LayerPopup.h"

#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"

LayerPopup::LayerPopup() : delegate(nullptr), contentLayer(nullptr), shown(false), showTouchPriority(0), offsetY(0) {}

// The listener's call-backs capture this popup, so it must be unregistered before the object goes.
LayerPopup::~LayerPopup() { removeTouchListener(); }

void LayerPopup::onEnter() { eng::ColorLayer::onEnter(); }

void LayerPopup::onExit() { eng::ColorLayer::onExit(); }

bool LayerPopup::init() {
  if (!eng::ColorLayer::init(eng::Color4B(0, 0, 0, 128))) return false;
  shown = false;
  delegate = nullptr;
  contentLayer = eng::Layer::create();
  addChild(contentLayer, 0);
  // A visible height of 1136 gives 88, and 960 gives 0; a shorter window gives a negative offset,
  // which moves the content down.
  offsetY = (eng::Director::instance().visibleSize().height - 960.0f) / 2.0f;
  contentLayer->setPositionY(contentLayer->positionY() + offsetY);
  return true;
}

bool LayerPopup::onTouchBegan(eng::Touch*) { return true; }

void LayerPopup::onTouchMoved(eng::Touch*) {}

void LayerPopup::onTouchEnded(eng::Touch*) {}

void LayerPopup::Delete() {}

void LayerPopup::setShow(bool show, bool animate) {
  shown = show;
  if (show) {
    // A show during the close animation: the close must not end by hiding a shown popup.
    if (closeAction_) {
      contentLayer->stopAction(closeAction_.get());
      closeAction_.reset();
    }
    // Never more than one listener, so that one hide always leaves none.
    removeTouchListener();
    touchListener = eng::TouchOneByOneListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
    touchListener->onTouchMoved = [this](eng::Touch* t) { onTouchMoved(t); };
    touchListener->onTouchEnded = [this](eng::Touch* t) { onTouchEnded(t); };
    eng::Director::instance().eventDispatcher().addWithSceneGraphPriority(touchListener.get(), this);
    if (animate) actionShow();
    setVisible(true);
  } else {
    // Touches are released before the close animation starts, so the popup no longer blocks what
    // lies below while it is still shrinking.
    removeTouchListener();
    if (animate) {
      actionClose();
    } else {
      setVisible(false);
    }
  }
  // Called last, so the delegate finds the flag and the listener already in their new state.
  if (delegate) delegate->onShowPopup(this, shown);
}

bool LayerPopup::hasTouchListener() const { return touchListener && touchListener->isRegistered(); }

void LayerPopup::actionShow() {
  // The start scale is set outright, so opening looks the same whatever scale an interrupted close
  // left behind.
  contentLayer->setScale(0.5f);
  contentLayer->runAction(eng::Sequence::create(eng::ScaleTo::create(0.25f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)));
}

void LayerPopup::actionClose() {
  // A repeated close replaces the earlier one; otherwise two sequences would scale the same layer
  // and each would call actionCloseEnd.
  if (closeAction_) contentLayer->stopAction(closeAction_.get());
  closeAction_ =
      contentLayer->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.15f, 0.0f),
                                                    eng::CallFunc::create([this] { actionCloseEnd(); })));
}

void LayerPopup::actionCloseEnd() { setVisible(false); }

void LayerPopup::removeTouchListener() {
  if (!touchListener) return;
  // The dispatcher is reached only when a director exists, as this also runs from the destructor;
  // the pointer is dropped in either case.
  if (eng::Director* director = eng::Director::current()) director->eventDispatcher().remove(touchListener.get());
  touchListener.reset();
}
