#include "eng/menu.h"

#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/menu_item.h"
#include "eng/touch.h"
#include "eng/widgets/scroll_view.h"

namespace eng {

Menu* Menu::create(const std::vector<MenuItem*>& items) { return createObject<Menu>(items); }

Menu::Menu() : enabled_(true), touchId_(-1) {}

Menu::~Menu() {
  if (listener_ && listener_->isRegistered())
    if (Director* d = Director::current()) d->eventDispatcher().remove(listener_.get());
}

bool Menu::init() { return init({}); }

bool Menu::init(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setPosition(0, 0);
  for (MenuItem* item : items)
    if (item) addChild(item);
  return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
  const std::vector<Node*>& kids = children();
  // Children are in drawing order: the last one is on top.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
  }
  return nullptr;
}

void Menu::onEnter() {
  Layer::onEnter();
  if (!listener_) {
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    // The listener's call-backs run only while it is registered, which ends in onExit or in the
    // destructor, so they never see a dead menu.
    listener_->onTouchBegan = [this](Touch* t) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { touchCancelled(t); };
  }
  if (!listener_->isRegistered())
    Director::instance().eventDispatcher().addWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
  if (listener_ && listener_->isRegistered())
    if (Director* d = Director::current()) d->eventDispatcher().remove(listener_.get());
  dropTouch();
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  if (child && child == selected_.get()) dropTouch();
  Layer::removeChild(child, cleanup);
}

void Menu::dropTouch() {
  Ptr<MenuItem> item = std::move(selected_);
  touchId_ = -1;
  if (item) item->unselected();
}

bool Menu::touchBegan(Touch* touch) {
  // One touch at a time; a hidden menu (or one under a hidden node) takes nothing.
  if (touchId_ != -1 || !enabled_ || !isVisibleInTree()) return false;
  MenuItem* item = itemAt(touch->location());
  if (!item) return false;
  touchId_ = touch->id();
  selected_ = item;
  item->selected();
  return true;
}

ScrollView* Menu::enclosingScrollView() const {
  for (Node* node = parent(); node; node = node->parent())
    if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
  return nullptr;
}

void Menu::touchMoved(Touch* touch) {
  if (touch->id() != touchId_) return;
  if (touch->location().distance(touch->startLocation()) > kHandOverDistance) {
    ScrollView* view = enclosingScrollView();
    if (view && view->canTakeOverTouch()) {
      // The view's delegate runs from here and may remove the menu: keep it until the call returns.
      Ptr<Menu> keep(this);
      Ptr<MenuItem> item = std::move(selected_);
      touchId_ = -1;
      if (item) item->unselected();
      view->takeOverTouch(touch, listener_.get());
      return;
    }
  }
  MenuItem* item = itemAt(touch->location());
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
  if (touch->id() != touchId_) return;
  // The menu and the item stay alive through the call-back, which may remove either or replace
  // the scene.
  Ptr<Menu> keep(this);
  Ptr<MenuItem> item = std::move(selected_);
  touchId_ = -1;
  if (!item) return;
  item->unselected();
  if (item->parent() == this && itemAt(touch->location()) == item.get()) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
  if (touch->id() != touchId_) return;
  dropTouch();
}

}  // namespace eng
