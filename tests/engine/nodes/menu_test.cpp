/*
 * Drives a menu with simulated touches and checks which items fire, which image shows and who else
 * sees the touch. The fixture builds a running scene with a layer, a menu and one button whose
 * callback records its sender, so a test touches a point and then looks at that list. Later tests
 * add a listener below the menu, a toggle item, and callbacks that take away the very nodes
 * handling the touch. Changes of scene need stepped frames before their effect is checked.
 */
#include "eng/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/layer.h"
#include "eng/menu_item_sprite.h"
#include "eng/menu_item_toggle.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::Menu;
using eng::MenuItemSprite;
using eng::Node;
using eng::Size;
using eng::Sprite;
using eng::Vec2;

// A 100 x 50 button centred on (200, 300): it covers x 150..250 and y 275..325.
constexpr Vec2 kCentre{200, 300};
// Clear of the button in every direction, so a touch here belongs to no item.
constexpr Vec2 kOutside{400, 600};

class MenuTest : public tw::EngineTest {
 protected:
  // The frames must be registered first, since the sprites are created by frame name. The scene
  // runs last, with the whole tree in place.
  void SetUp() override {
    eng::testkit::addFrames({"button.png", "button_on.png", "button_off.png"}, 100, 50);
    eng::testkit::addFrame("big.png", 60, 60);
    scene = eng::Scene::create();
    holder = eng::Layer::create();
    scene->addChild(holder);
    item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"),
                                  Sprite::createWithSpriteFrameName("button_on.png"),
                                  [this](eng::Object* sender) { fired.push_back(sender); });
    item->setPosition(kCentre);
    menu = Menu::create({item});
    // Order 1 leaves room for a node at order 0 below the menu, which the swallowing test relies
    // on.
    holder->addChild(menu, 1);
    env.runScene(scene);
  }

 public:  // the case tables below reach into the fixture
  eng::Scene* scene = nullptr;
  eng::Layer* holder = nullptr;
  Menu* menu = nullptr;
  MenuItemSprite* item = nullptr;
  // Senders in the order of the callbacks: the size tells how often something fired, the entry
  // tells which item did.
  std::vector<eng::Object*> fired;
};

TEST_F(MenuTest, AMenuIsAFullScreenLayerAtTheOrigin) {
  EXPECT_EQ(menu->position(), Vec2(0, 0));
  EXPECT_TRUE(menu->ignoresAnchorForPosition());
  EXPECT_EQ(menu->contentSize(), Director::instance().visibleSize());
  EXPECT_EQ(item->contentSize(), Size(100, 50));
  EXPECT_EQ(item->anchorPoint(), Vec2(0.5f, 0.5f));
}

// One row of the touch table. Besides the phases listed at the field, 'x' disables the item in the
// middle of a touch and ignores its point.
struct TouchCase {
  const char* name;
  std::function<void(MenuTest&)> setup;
  std::vector<std::pair<char, Vec2>> touches;  // 'b' began, 'm' moved, 'e' ended, 'c' cancelled
  bool fires;
};

// An item fires if the touch began on it and is also released on it, with the item still usable at
// that moment. Leaving and coming back is allowed.
TEST_F(MenuTest, AnItemFiresOnReleaseOverItOnly) {
  auto none = [](MenuTest&) {};
  // The edges count as inside: 200 + 50 = 250 is a hit and 250.5 is not. At scale 2 the button
  // covers x 100 to 300 and y 250 to 350, so (295, 340) hits. With the menu moved by 100 it covers
  // x 250 to 350, so 340 hits.
  const TouchCase cases[] = {
      {"tap", none, {{'b', kCentre}, {'e', kCentre}}, true},
      {"lower-left edge", none, {{'b', {150, 275}}, {'e', {150, 275}}}, true},
      {"upper-right edge", none, {{'b', {250, 325}}, {'e', {250, 325}}}, true},
      {"just outside", none, {{'b', {250.5f, 300}}, {'e', {250.5f, 300}}}, false},
      {"released outside", none, {{'b', kCentre}, {'e', kOutside}}, false},
      {"moved off and back", none, {{'b', kCentre}, {'m', kOutside}, {'m', {160, 280}}, {'e', {160, 280}}}, true},
      {"moved off", none, {{'b', kCentre}, {'m', kOutside}, {'e', kOutside}}, false},
      {"began outside, ended over", none, {{'b', kOutside}, {'e', kCentre}}, false},
      {"cancelled", none, {{'b', kCentre}, {'c', kCentre}}, false},
      {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }, {{'b', kCentre}, {'e', kCentre}}, false},
      {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, {{'b', kCentre}, {'e', kCentre}}, false},
      {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, {{'b', kCentre}, {'e', kCentre}}, false},
      {"ancestor hidden", [](MenuTest& t) { t.holder->setVisible(false); }, {{'b', kCentre}, {'e', kCentre}}, false},
      {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, {{'b', kCentre}, {'e', kCentre}}, false},
      {"item scaled up", [](MenuTest& t) { t.item->setScale(2); }, {{'b', {295, 340}}, {'e', {295, 340}}}, true},
      {"menu moved", [](MenuTest& t) { t.menu->setPosition(100, 0); }, {{'b', {340, 300}}, {'e', {340, 300}}}, true},
      {"disabled while held",
       [](MenuTest& t) { t.item->setVisible(true); },
       {{'b', kCentre}, {'x', kCentre}, {'e', kCentre}},
       false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one scene, so whatever an earlier setup changed is put back first. The row's
    // own setup has to come after this, or it would be undone.
    item->setVisible(true);
    item->setEnabled(true);
    item->setScale(1);
    menu->setVisible(true);
    menu->setEnabled(true);
    menu->setPosition(0, 0);
    holder->setVisible(true);
    fired.clear();
    c.setup(*this);
    for (const auto& [phase, p] : c.touches) {
      if (phase == 'b') env.touchBegan(p);
      if (phase == 'm') env.touchMoved(p);
      if (phase == 'e') env.touchEnded(p);
      if (phase == 'c') env.touchCancelled(p);
      if (phase == 'x') item->setEnabled(false);
    }
    EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
    if (c.fires && !fired.empty()) {
      EXPECT_EQ(fired[0], item);
    }
    // However the touch ended, the item must not stay highlighted; a leftover selection would also
    // carry over into the next row.
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTest, TheSelectedImageShowsWhileTheFingerIsOnTheItem) {
  Node* normal = item->normalImage();
  Node* selected = item->selectedImage();
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  env.touchBegan(kCentre);
  EXPECT_TRUE(item->isSelected());
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(selected->isVisible());
  // The finger is still down, but leaving the item is enough to bring the normal image back.
  env.touchMoved(kOutside);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  // Ends the touch so that none is left held when the test finishes.
  env.touchEnded(kOutside);
}

TEST_F(MenuTest, ImagesCanBeReplacedAndADisabledItemFallsBackToItsNormalImage) {
  item->setEnabled(false);
  EXPECT_TRUE(item->normalImage()->isVisible());
  Sprite* off = Sprite::createWithSpriteFrameName("button_off.png");
  // The item is disabled at this point, so the new image must take over at once, without another
  // change of state.
  item->setDisabledImage(off);
  EXPECT_TRUE(off->isVisible());
  EXPECT_FALSE(item->normalImage()->isVisible());
  item->setEnabled(true);
  EXPECT_FALSE(off->isVisible());

  Sprite* big = Sprite::createWithSpriteFrameName("big.png");
  // Keeps the replaced image alive so that its parent can still be checked after the item lets go
  // of it.
  eng::Ptr<Node> old = item->normalImage();
  item->setNormalImage(big);
  // The item takes its size from the new image. That image is anchored at (0, 0), so it fills the
  // item from the lower-left corner.
  EXPECT_EQ(item->contentSize(), Size(60, 60));
  EXPECT_EQ(big->parent(), item);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(big->anchorPoint(), Vec2(0, 0));
  // The item now covers 170..230 x 270..330.
  env.tap({200, 329});
  EXPECT_EQ(fired.size(), 1u);
  // This point was on the old button, which reached x 250, but lies outside the new 60-wide one,
  // so the count stays at 1.
  env.tap({240, 300});
  EXPECT_EQ(fired.size(), 1u);

  // An item made without images takes them later.
  MenuItemSprite* bare = MenuItemSprite::create(nullptr, nullptr, nullptr);
  EXPECT_EQ(bare->contentSize(), Size(0, 0));
  bare->setNormalImage(Sprite::createWithSpriteFrameName("button.png"));
  EXPECT_EQ(bare->contentSize(), Size(100, 50));
}

TEST_F(MenuTest, AClaimedTouchIsSwallowed) {
  // A full-screen listener drawn below the menu, and one for unclaimed touches.
  Node* below = Node::create();
  // Added after the menu but at a lower order, so the result depends on the drawing order and not
  // on who was added first.
  holder->addChild(below, 0);
  int belowBegan = 0;
  int allBegan = 0;
  auto* one = eng::TouchOneByOneListener::create();
  // Claims every touch that reaches it, so belowBegan counts exactly those the menu let through.
  one->onTouchBegan = [&](eng::Touch*) {
    ++belowBegan;
    return true;
  };
  Director::instance().eventDispatcher().addWithSceneGraphPriority(one, below);
  auto* all = eng::TouchAllAtOnceListener::create();
  all->onTouchesBegan = [&](const std::vector<eng::Touch*>&) { ++allBegan; };
  Director::instance().eventDispatcher().addWithSceneGraphPriority(all, scene);

  env.tap(kCentre);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(belowBegan, 0);
  EXPECT_EQ(allBegan, 0);

  // No item lies here, so the menu leaves the touch to the listener below.
  env.tap(kOutside);
  EXPECT_EQ(belowBegan, 1);

  // With its only item hidden the menu claims nothing, even at the button's place, and the touch
  // goes on to the listener below.
  item->setVisible(false);
  env.tap(kCentre);
  EXPECT_EQ(belowBegan, 2);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, AToggleAdvancesItsIndexBeforeItsCallback) {
  auto* on = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button_on.png"), nullptr);
  auto* off = MenuItemSprite::create(Sprite::createWithSpriteFrameName("big.png"), nullptr);
  std::vector<std::size_t> seen;
  // The callback reads the index from the sender. Seeing 1 on the first tap shows that the step
  // from 0 happens before the call; the second tap wraps round to 0.
  eng::MenuItemToggle* toggle = eng::MenuItemToggle::create({on, off}, [&](eng::Object* sender) {
    seen.push_back(static_cast<eng::MenuItemToggle*>(sender)->selectedIndex());
  });
  // Covers x 350 to 450 and y 75 to 125, clear of the fixture's button, so these taps concern the
  // toggle alone.
  toggle->setPosition(400, 100);
  menu->addChild(toggle);
  EXPECT_EQ(toggle->selectedItem(), on);
  EXPECT_EQ(toggle->contentSize(), Size(100, 50));

  env.tap({400, 100});
  EXPECT_EQ(seen, (std::vector<std::size_t>{1}));
  EXPECT_EQ(toggle->selectedItem(), off);
  // The size follows the selected item, and that item alone is a child of the toggle: the other
  // one has no parent until it is selected again.
  EXPECT_EQ(toggle->contentSize(), Size(60, 60));
  EXPECT_EQ(on->parent(), nullptr);
  EXPECT_EQ(off->parent(), toggle);
  env.tap({400, 100});
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));

  toggle->setEnabled(false);
  env.tap({400, 100});
  EXPECT_EQ(seen.size(), 2u);
}

enum class Removal { Item, Menu, MenuParent, ReplaceScene };

// Sets the caller's bool when the last reference is dropped. The pointer is borrowed, so the bool
// must outlive this object.
struct GoneFlag : eng::Object {
  explicit GoneFlag(bool* gone) : flag(gone) {}
  ~GoneFlag() override { *flag = true; }
  bool* flag;
};

// Each round removes a different node from inside the button's callback, while the touch is still
// being handled. The nodes must survive until that is over, and then really be destroyed.
TEST_F(MenuTest, ACallbackMayRemoveTheItemTheMenuOrTheScene) {
  for (Removal removal : {Removal::Item, Removal::Menu, Removal::MenuParent, Removal::ReplaceScene}) {
    SCOPED_TRACE(static_cast<int>(removal));
    // A fresh scene each round; the earlier one is gone once it is replaced.
    eng::Scene* s = eng::Scene::create();
    eng::Layer* parent = eng::Layer::create();
    s->addChild(parent);
    int calls = 0;
    MenuItemSprite* button = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"), nullptr);
    Menu* m = Menu::create({button});
    parent->addChild(m);
    button->setPosition(kCentre);
    // The node pointers are captured by value, the counter and the kind of removal by reference.
    // One of the four conditions holds in each round.
    button->setCallback([&, button, m, parent](eng::Object*) {
      ++calls;
      if (removal == Removal::Item) button->removeFromParent();
      if (removal == Removal::Menu) m->removeFromParent();
      if (removal == Removal::MenuParent) parent->removeFromParent();
      if (removal == Removal::ReplaceScene) Director::instance().replaceScene(eng::Scene::create());
    });
    // The node the call-back takes away flags its destruction through a user object it holds.
    bool gone = false;
    Node* removed = removal == Removal::Item         ? static_cast<Node*>(button)
                    : removal == Removal::Menu       ? static_cast<Node*>(m)
                    : removal == Removal::MenuParent ? static_cast<Node*>(parent)
                                                     : static_cast<Node*>(s);
    auto* flag = new GoneFlag(&gone);
    removed->setUserObject(flag);
    // Gives up the reference that new created, which leaves the node as the sole holder, so the
    // flag dies with the node.
    flag->release();
    Director::instance().replaceScene(s);
    env.stepFrames(2);  // the release pool has let go: the tree holds the nodes alone
    env.tap(kCentre);
    EXPECT_EQ(calls, 1);
    // Gives the director time to finish the scene change and to drop the last references. If
    // something still held the node, gone would stay false.
    env.stepFrames(2);
    EXPECT_TRUE(gone);
    // Nothing is left to press at this point, so the count must not rise.
    env.tap(kCentre);
    EXPECT_EQ(calls, 1);
  }
}

// The press belongs to the button of the old scene. When the release comes that scene has been
// replaced, and the callback must not run. The list lives in the fixture, so it can still be read
// afterwards.
TEST_F(MenuTest, ATouchHeldWhileTheSceneIsReplacedNeverFires) {
  env.touchBegan(kCentre);
  Director::instance().replaceScene(eng::Scene::create());
  env.stepFrames(2);
  env.touchEnded(kCentre);
  EXPECT_TRUE(fired.empty());
}

}  // namespace
