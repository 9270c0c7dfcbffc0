// A node may be removed and released from inside its own call-backs: the runner keeps it alive
// until the call returns, and nothing reaches it afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/sequence.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/menu.h"
#include "eng/menu_item.h"
#include "eng/scene.h"
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Scene;
using eng::Vec2;
using tw::core::CallAction;

// ActionCallback: the runner's own rule, with a bare test action; SequenceCallback: the shipped
// call-back action after a delay of 0.
enum class Source { ActionCallback, SequenceCallback, MenuCallback, Timer, TouchCallback };
enum class Removal { Self, Parent, ReplaceScene };

struct RemovalCase {
  const char* name;
  Source source;
  Removal removal;
};

class RemovalInCallbackTest : public tw::EngineTest, public ::testing::WithParamInterface<RemovalCase> {};

// A flag set when node is destroyed (through a user object that dies with it). The flag is shared,
// since a node that outlives the test body is destroyed when the environment ends.
std::shared_ptr<bool> flagDestruction(Node* node) {
  struct Flag : eng::Object {
    std::shared_ptr<bool> f;
    explicit Flag(std::shared_ptr<bool> p) : f(std::move(p)) {}
    ~Flag() override { *f = true; }
  };
  auto gone = std::make_shared<bool>(false);
  auto* flag = new Flag(gone);
  node->setUserObject(flag);
  flag->release();
  return gone;
}

TEST_P(RemovalInCallbackTest, NodeLivesUntilTheCallReturnsAndIsNeverReachedAgain) {
  const RemovalCase& c = GetParam();
  Director& d = Director::instance();
  auto* scene = Scene::create();
  // The call-back's node and its parent: a menu item in its menu, or plain nodes.
  Node* parent = c.source == Source::MenuCallback ? static_cast<Node*>(eng::Menu::create()) : Node::create();
  Node* node = c.source == Source::MenuCallback ? static_cast<Node*>(eng::MenuItem::create()) : Node::create();
  node->setContentSize({100, 100});
  node->setAnchorPoint({0, 0});
  node->setPosition(200, 300);
  scene->addChild(parent);
  parent->addChild(node);
  const std::shared_ptr<bool> sceneGone = flagDestruction(scene);
  const std::shared_ptr<bool> parentGone = flagDestruction(parent);
  const std::shared_ptr<bool> nodeGone = flagDestruction(node);
  env.runScene(scene);  // the release pool has given up its references at the end of this frame

  int calls = 0;
  int ends = 0;  // touch ends reaching the claimant
  bool aliveDuringCall = false;
  auto callback = [&] {
    ++calls;
    switch (c.removal) {
      case Removal::Self:
        node->removeFromParent();
        break;
      case Removal::Parent:
        parent->removeFromParent();
        break;
      case Removal::ReplaceScene:
        d.replaceScene(Scene::create());
        break;
    }
    // Still alive and usable until the call returns.
    aliveDuringCall = !*nodeGone;
    node->setPosition(node->position() + Vec2(1, 1));
  };
  const Vec2 inside(250, 350);
  switch (c.source) {
    case Source::ActionCallback:
      node->runAction(CallAction::create([&](float) { callback(); }, 100));
      env.stepFrames(1);
      break;
    case Source::SequenceCallback:
      node->runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create(callback)));
      env.stepFrames(1);
      break;
    case Source::MenuCallback:
      static_cast<eng::MenuItem*>(node)->setCallback([&](eng::Object*) { callback(); });
      env.tap(inside);
      break;
    case Source::Timer:
      node->scheduleKeyed(
          "tick", [&](float) { callback(); }, 0, eng::kRepeatForever, 0);
      env.stepFrames(1);
      break;
    case Source::TouchCallback: {
      auto* listener = eng::TouchOneByOneListener::create();
      listener->setSwallowTouches(true);
      listener->onTouchBegan = [&](eng::Touch*) {
        callback();
        return true;
      };
      listener->onTouchEnded = [&](eng::Touch*) { ++ends; };
      d.eventDispatcher().addWithSceneGraphPriority(listener, node);
      env.tap(inside);
      break;
    }
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(aliveDuringCall);
  // The removed node's listener died with the clean-up; the one whose scene waits to go still
  // hears the end of the touch it claimed.
  EXPECT_EQ(ends, c.source == Source::TouchCallback && c.removal == Removal::ReplaceScene ? 1 : 0);
  if (c.removal == Removal::ReplaceScene) {
    EXPECT_FALSE(*nodeGone) << "the old scene lives until the switch";
    env.stepFrames(1);
    EXPECT_TRUE(*sceneGone) << "the replaced scene is destroyed at the switch";
  } else if (c.removal == Removal::Self) {
    EXPECT_EQ(parent->childCount(), 0u);
  }
  EXPECT_TRUE(*nodeGone);
  EXPECT_EQ(*parentGone, c.removal != Removal::Self);

  // A later frame or touch of the dead target does nothing.
  env.stepFrames(3);
  env.tap(inside);
  EXPECT_EQ(calls, 1);
  EXPECT_LE(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Core, RemovalInCallbackTest,
    ::testing::Values(RemovalCase{"ActionRemovesSelf", Source::ActionCallback, Removal::Self},
                      RemovalCase{"ActionRemovesParent", Source::ActionCallback, Removal::Parent},
                      RemovalCase{"ActionReplacesScene", Source::ActionCallback, Removal::ReplaceScene},
                      RemovalCase{"SequenceRemovesSelf", Source::SequenceCallback, Removal::Self},
                      RemovalCase{"SequenceRemovesParent", Source::SequenceCallback, Removal::Parent},
                      RemovalCase{"SequenceReplacesScene", Source::SequenceCallback, Removal::ReplaceScene},
                      RemovalCase{"MenuRemovesSelf", Source::MenuCallback, Removal::Self},
                      RemovalCase{"MenuRemovesParent", Source::MenuCallback, Removal::Parent},
                      RemovalCase{"MenuReplacesScene", Source::MenuCallback, Removal::ReplaceScene},
                      RemovalCase{"TimerRemovesSelf", Source::Timer, Removal::Self},
                      RemovalCase{"TimerRemovesParent", Source::Timer, Removal::Parent},
                      RemovalCase{"TimerReplacesScene", Source::Timer, Removal::ReplaceScene},
                      RemovalCase{"TouchRemovesSelf", Source::TouchCallback, Removal::Self},
                      RemovalCase{"TouchRemovesParent", Source::TouchCallback, Removal::Parent},
                      RemovalCase{"TouchReplacesScene", Source::TouchCallback, Removal::ReplaceScene}),
    [](const ::testing::TestParamInfo<RemovalCase>& p) { return std::string(p.param.name); });

}  // namespace
