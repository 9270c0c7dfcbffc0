/*
 * Checks who hears a touch or key event, in what order, and what happens when listeners change in
 * the middle of a dispatch. Helper listeners append short tags to a shared log string, so a test
 * can build a small node tree, register listeners, send events and compare the whole log. A
 * one-by-one listener is asked at the began phase, and its answer decides whether it gets the
 * later phases; all-at-once listeners receive in one batch what nobody claimed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::EventDispatcher;
using eng::Node;
using eng::Touch;
using eng::TouchAllAtOnceListener;
using eng::TouchOneByOneListener;
using eng::Vec2;

class DispatcherTest : public tw::SceneTest {
 protected:
  EventDispatcher& events() { return Director::instance().eventDispatcher(); }
  // The size covers the points the tests touch; siblings with equal z are drawn in the order they
  // are added, which the tests of listener order rely on.
  Node* add(Node* parent, int z = 0) {
    auto* n = Node::create();
    n->setContentSize({640, 960});
    parent->addChild(n, z);
    return n;
  }
  // A one-by-one listener that appends `name` to the log for each phase it gets.
  TouchOneByOneListener* noter(const std::string& name, bool claim, bool swallow) {
    // Tags are the name plus b, m or e for began, moved and ended. The name and the claim are
    // captured by value because the callbacks run after this call has returned.
    auto* l = TouchOneByOneListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [this, name, claim](Touch*) {
      log += name + "b ";
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*) { log += name + "m "; };
    l->onTouchEnded = [this, name](Touch*) { log += name + "e "; };
    return l;
  }
  // Logs a capital phase letter and the number of touches in the batch, so allB2 means two touches
  // began in one event.
  TouchAllAtOnceListener* allNoter(const std::string& name) {
    auto* l = TouchAllAtOnceListener::create();
    l->onTouchesBegan = [this, name](const std::vector<Touch*>& t) {
      log += name + "B" + std::to_string(t.size()) + " ";
    };
    l->onTouchesMoved = [this, name](const std::vector<Touch*>& t) {
      log += name + "M" + std::to_string(t.size()) + " ";
    };
    l->onTouchesEnded = [this, name](const std::vector<Touch*>& t) {
      log += name + "E" + std::to_string(t.size()) + " ";
    };
    return l;
  }
  Node* scene() { return Director::instance().runningScene(); }
  std::string log;
};

// Fixed negative first, then the scene graph with the node drawn on top first, then fixed
// positive; at equal fixed priority, in order of registration.
TEST_F(DispatcherTest, PriorityOrder) {
  // Drawn from top to bottom: M, then L's children b (z 1), c and a (both z 0, c added later), L
  // itself, and d, whose negative z puts it behind its parent.
  Node* layerL = add(scene());
  Node* a = add(layerL);
  Node* b = add(layerL, 1);
  Node* c = add(layerL);
  Node* d = add(layerL, -1);
  Node* layerM = add(scene());  // later sibling: drawn over L and its children
  events().addWithFixedPriority(noter("+5", false, false), 5);
  events().addWithSceneGraphPriority(noter("a", false, false), a);
  events().addWithSceneGraphPriority(noter("L", false, false), layerL);
  events().addWithFixedPriority(noter("-1", false, false), -1);
  events().addWithSceneGraphPriority(noter("d", false, false), d);
  events().addWithSceneGraphPriority(noter("M", false, false), layerM);
  events().addWithSceneGraphPriority(noter("b", false, false), b);
  events().addWithFixedPriority(noter("+1", false, false), 1);
  events().addWithSceneGraphPriority(noter("c", false, false), c);
  events().addWithFixedPriority(noter("-10", false, false), -10);
  events().addWithFixedPriority(noter("-1'", false, false), -1);
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "-10b -1b -1'b Mb bb cb ab Lb db +1b +5b ");
}

// The name becomes the suffix of the test's name; expected is the whole log of one began, moved
// and ended sequence.
struct ClaimCase {
  const char* name;
  bool claim;
  bool swallow;
  const char* expected;
};

class ClaimTest : public DispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

// top (the case), under (claims, does not swallow), all (all-at-once).
TEST_P(ClaimTest, ClaimedTouchesGoToTheirClaimantAndSwallowedOnesNoFurther) {
  const ClaimCase& c = GetParam();
  // Added before top, so it is drawn below and asked second.
  Node* under = add(scene());
  Node* top = add(scene());
  // Its tag appears in no expected log: a touch that top swallows or under claims is not passed on
  // to it.
  events().addWithSceneGraphPriority(allNoter("all"), scene());
  events().addWithSceneGraphPriority(noter("under", true, false), under);
  events().addWithSceneGraphPriority(noter("top", c.claim, c.swallow), top);
  env.touchBegan({1, 1});
  env.touchMoved({2, 2});
  env.touchEnded({2, 2});
  EXPECT_EQ(log, c.expected);
}

// Swallowing matters only together with a claim: the two declining cases give the same log. A
// claim without swallowing lets under claim the same touch too, so both get the later phases.
INSTANTIATE_TEST_SUITE_P(
    Core, ClaimTest,
    ::testing::Values(ClaimCase{"ClaimsAndSwallows", true, true, "topb topm tope "},
                      ClaimCase{"ClaimsWithoutSwallowing", true, false, "topb underb topm underm tope undere "},
                      ClaimCase{"DeclinesWithSwallowingOn", false, true, "topb underb underm undere "},
                      ClaimCase{"Declines", false, false, "topb underb underm undere "}),
    [](const ::testing::TestParamInfo<ClaimCase>& p) { return std::string(p.param.name); });

TEST_F(DispatcherTest, AllAtOnceListenersGetOnlyUnclaimedTouches) {
  Node* n = add(scene());
  auto* picky = TouchOneByOneListener::create();
  // Claims the touch with id 1 alone. Of the three that begin, two are left for the batch; of the
  // two that move, one; of the three that end, two.
  picky->onTouchBegan = [](Touch* t) { return t->id() == 1; };
  events().addWithSceneGraphPriority(picky, n);
  events().addWithSceneGraphPriority(allNoter("all"), scene());
  events().handleTouches(eng::TouchPhase::Began, {{1, {1, 1}}, {2, {5, 5}}, {3, {9, 9}}});
  events().handleTouches(eng::TouchPhase::Moved, {{1, {2, 2}}, {2, {6, 6}}});
  events().handleTouches(eng::TouchPhase::Ended, {{1, {2, 2}}, {2, {6, 6}}, {3, {9, 9}}});
  EXPECT_EQ(log, "allB2 allM1 allE2 ");
  EXPECT_EQ(events().activeTouchCount(), 0u);
}

TEST_F(DispatcherTest, ListenersAddedOrRemovedDuringADispatch) {
  Node* n = add(scene());
  auto* late = noter("late", false, false);
  auto* victim = noter("victim", false, false);
  auto* first = TouchOneByOneListener::create();
  int firstCalls = 0;
  first->onTouchBegan = [&](Touch*) {
    if (++firstCalls == 1) {
      events().addWithFixedPriority(late, 10);  // added during dispatch: not this event
      events().remove(victim);                  // removed during dispatch: at once
      events().remove(first);                   // itself: safe
    }
    return false;
  };
  // Runs ahead of the scene graph, so the victim is removed before its turn and logs nothing even
  // for this touch.
  events().addWithFixedPriority(first, -5);
  events().addWithSceneGraphPriority(victim, n);
  env.tap({1, 1});
  EXPECT_EQ(log, "");
  env.tap({1, 1});
  EXPECT_EQ(log, "lateb ");
  EXPECT_EQ(firstCalls, 1);
  // Removed and added back within one dispatch: a new registration, so not this event, and
  // listed once, so heard once afterwards.
  log.clear();
  auto* again = noter("again", false, false);
  // Placed after the juggler at 15, so its turn has not come yet when it is removed and added
  // back.
  events().addWithFixedPriority(again, 20);
  auto* juggler = TouchOneByOneListener::create();
  bool juggled = false;
  juggler->onTouchBegan = [&](Touch*) {
    if (!juggled) {
      juggled = true;
      events().remove(again);
      events().addWithFixedPriority(again, 20);
    }
    return false;
  };
  events().addWithFixedPriority(juggler, 15);
  // The first touch gives lateb only; the second gives lateb and one againb. A leftover first
  // registration would show as an extra againb.
  env.touchBegan({1, 1});
  env.touchEnded({1, 1});
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "lateb lateb againb ");
}

TEST_F(DispatcherTest, AnAllAtOnceListenerAddedByAOneByOneCallbackWaitsForTheNextEvent) {
  auto* adder = TouchOneByOneListener::create();
  bool added = false;
  adder->onTouchBegan = [&](Touch*) {
    if (!added) {
      added = true;
      // Added while the began event is being handed out, so its first batch is the end of the same
      // touch: allE1 with no allB1 before it.
      events().addWithSceneGraphPriority(allNoter("all"), scene());
    }
    return false;
  };
  events().addWithFixedPriority(adder, -1);
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "");
  env.touchEnded({1, 1});
  EXPECT_EQ(log, "allE1 ") << "later phases of the touch are new events";
}

TEST_F(DispatcherTest, PausedAndNonRunningNodesHearNothingInvisibleOnesDo) {
  Node* paused = add(scene());
  Node* hidden = add(scene());
  Node* outside = Node::create();
  eng::Ptr<Node> hold(outside);
  events().addWithSceneGraphPriority(noter("paused", false, false), paused);
  events().addWithSceneGraphPriority(noter("hidden", false, false), hidden);
  events().addWithSceneGraphPriority(noter("outside", false, false), outside);
  paused->pause();
  hidden->setVisible(false);
  env.tap({1, 1});
  EXPECT_EQ(log, "hiddenb ");
  paused->resume();
  log.clear();
  env.tap({1, 1});
  EXPECT_EQ(log, "hiddenb pausedb ");
}

TEST_F(DispatcherTest, RemovalOfOneANodesOrAll) {
  Node* parent = add(scene());
  Node* child = add(parent);
  auto* engineOwn = noter("engine", false, false);
  // Exempts the listener from removeAll, which is why it is still in every log below.
  engineOwn->setEngineOwned(true);
  events().addWithFixedPriority(engineOwn, 100);
  events().addWithSceneGraphPriority(noter("p1", false, false), parent);
  events().addWithSceneGraphPriority(noter("p2", false, false), parent);
  events().addWithSceneGraphPriority(noter("c", false, false), child);
  events().removeForNode(parent);
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "cb engineb ") << "a node's listeners only, not its children's";
  log.clear();
  events().removeAll();
  env.touchEnded({1, 1});
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "engineb ") << "never the engine's own";
  // A node's listeners die with it.
  log.clear();
  events().addWithSceneGraphPriority(noter("gone", false, false), child);
  // Takes the child out of the tree along with its parent; the one listener left in the count is
  // the engine's own.
  parent->removeFromParent();
  env.touchEnded({1, 1});
  env.touchBegan({1, 1});
  EXPECT_EQ(log, "engineb ");
  EXPECT_EQ(events().listenerCount(), 1u);
}

// A claim ends with its touch even when the end is not delivered to the claimant.
TEST_F(DispatcherTest, AnUndeliveredEndLeavesNoClaimBehind) {
  Node* n = add(scene());
  auto* l = noter("n", true, true);
  events().addWithSceneGraphPriority(l, n);
  int picks = 0;
  // This replaces the callback that logs began, so any text in the log would be a moved or ended
  // routed by the old claim.
  l->onTouchBegan = [&](Touch*) { return ++picks == 1; };  // claims only the first touch
  env.touchBegan({1, 1});
  n->pause();
  env.touchEnded({1, 1});  // not delivered: the node is paused
  n->resume();
  env.touchBegan({1, 1});  // same id (the desktop mouse is always 0), not claimed
  env.touchMoved({2, 2});
  env.touchEnded({2, 2});
  EXPECT_EQ(log, "") << "the old claim must not route the new touch";
}

TEST_F(DispatcherTest, TouchesThatBeganWhileEventsWereOffAreNotHeardLater) {
  events().addWithSceneGraphPriority(allNoter("all"), scene());
  // A touch has to be seen from its began phase: this one starts unseen, so its move and end are
  // dropped although events are on again by then.
  events().setEnabled(false);
  env.touchBegan({1, 1});
  events().setEnabled(true);
  env.touchMoved({2, 2});
  env.touchEnded({2, 2});
  EXPECT_EQ(log, "");
  env.tap({1, 1});
  EXPECT_EQ(log, "allB1 allE1 ");
}

TEST_F(DispatcherTest, KeyboardBackKeyIsCodeSix) {
  std::vector<int> codes;
  auto* k = eng::KeyboardListener::create();
  k->onKeyReleased = [&](eng::KeyCode code) { codes.push_back(static_cast<int>(code)); };
  events().addWithSceneGraphPriority(k, scene());
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(codes, std::vector<int>{6});
  // The hold for a transition also blocks keys; the second release is not recorded and the size
  // stays 1.
  events().suspendForTransition(true);
  env.keyReleased(eng::KeyCode::Back);
  events().suspendForTransition(false);
  EXPECT_EQ(codes.size(), 1u);
}

}  // namespace
