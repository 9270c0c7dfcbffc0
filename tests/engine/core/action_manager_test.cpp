// The action runner's rules, with small test actions (the action set has its own tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/actions/animation.h"
#include "eng/director.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;
using tw::core::CallAction;

class ActionManagerTest : public tw::SceneTest {};

// Moves its target to a point over a number of steps, reading the start position at its first
// step (the shape of every "to" action).
class StepMoveTo : public eng::Action {
 public:
  static StepMoveTo* create(Vec2 to, int steps) {
    auto* a = new StepMoveTo(to, steps);
    a->autorelease();
    return a;
  }
  StepMoveTo(Vec2 to, int steps) : to_(to), steps_(steps) {}
  void start(Node* target) override {
    eng::Action::start(target);
    from_ = target->position();
  }
  void step(float) override {
    ++done_;
    float t = static_cast<float>(done_) / static_cast<float>(steps_);
    target_->setPosition(from_ + (to_ - from_) * t);
  }
  bool isDone() const override { return done_ >= steps_; }

 private:
  Vec2 to_, from_;
  int steps_;
  int done_ = 0;
};

TEST_F(ActionManagerTest, TheFirstStepIsOnTheNextFrameNeverInsideRunAction) {
  Node* n = addNode();
  auto* a = CallAction::create(nullptr, 3);
  n->runAction(a);
  EXPECT_EQ(a->starts, 0);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  env.stepFrames(1);
  EXPECT_EQ(a->starts, 1);

  // Started inside a frame's action phase: first step in the frame after.
  int inner = 0;
  n->runAction(CallAction::create([&](float) { n->runAction(CallAction::create([&](float) { ++inner; })); }));
  env.stepFrames(1);
  EXPECT_EQ(inner, 0);
  env.stepFrames(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(ActionManagerTest, ToActionsReadTheirStartAtTheFirstStep) {
  Node* n = addNode();
  n->setPosition(0, 0);
  n->runAction(StepMoveTo::create({100, 0}, 2));
  n->setPosition(50, 0);  // after runAction, before the next frame: this is the start
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(n->positionX(), 75);
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(n->positionX(), 100);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, SeveralActionsOnOneNodeRunTogetherInTheOrderAdded) {
  Node* n = addNode();
  std::string order;
  n->runAction(CallAction::create([&](float) { order += "a"; }, 2));
  n->runAction(CallAction::create([&](float) { order += "b"; }, 3));
  n->runAction(CallAction::create([&](float) { order += "c"; }, 1));
  env.stepFrames(4);
  EXPECT_EQ(order, "abcabb");
}

TEST_F(ActionManagerTest, TagsFindStopAndCount) {
  Node* n = addNode();
  auto* a = CallAction::create(nullptr, 100);
  auto* b = CallAction::create(nullptr, 100);
  a->setTag(5);
  b->setTag(6);
  n->runAction(a);
  n->runAction(b);
  EXPECT_EQ(n->getActionByTag(6), b);
  EXPECT_EQ(n->getActionByTag(7), nullptr);
  env.stepFrames(1);
  n->stopActionByTag(5);
  EXPECT_EQ(n->getActionByTag(5), nullptr);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  n->stopAllActions();
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  EXPECT_EQ(Director::instance().actionManager().totalCount(), 0u);
}

TEST_F(ActionManagerTest, StoppingLeavesPropertiesWhereTheyAre) {
  Node* n = addNode();
  n->runAction(StepMoveTo::create({100, 0}, 4));
  env.stepFrames(2);
  n->stopAllActions();
  env.stepFrames(3);
  EXPECT_FLOAT_EQ(n->positionX(), 50);
}

TEST_F(ActionManagerTest, StoppingFromInsideACallbackOfTheSameNodeIsSafe) {
  Node* n = addNode();
  int later = 0;
  eng::Ptr<CallAction> stopper = CallAction::create([&](float) { n->stopAllActions(); });
  eng::Ptr<CallAction> victim = CallAction::create([&](float) { ++later; }, 10);
  n->runAction(stopper.get());
  n->runAction(victim.get());
  env.stepFrames(3);
  EXPECT_EQ(later, 0) << "stopped before its turn in the same frame";
  EXPECT_EQ(stopper->stops, 1);
  EXPECT_EQ(victim->stops, 0) << "never started, so never stopped";

  // An action stopping itself, and one adding to its own node while stopping others.
  eng::Ptr<CallAction> selfStop = CallAction::create(nullptr, 10);
  int added = 0;
  auto* adder = CallAction::create([&](float) {
    n->stopAction(selfStop.get());
    n->runAction(CallAction::create([&](float) { ++added; }));
  });
  n->runAction(adder);
  n->runAction(selfStop.get());
  env.stepFrames(3);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// A node destroyed and a new one made at once may share the address: the new node's action must
// follow the new node's state, not a record left by the old one.
TEST_F(ActionManagerTest, ANewNodeNeverInheritsTheStateOfADeadOne) {
  auto& manager = Director::instance().actionManager();
  int steps = 0;
  Node* n = addNode();
  n->pause();
  n->runAction(CallAction::create(nullptr, 100));
  // Inside the action pass, the paused node's actions go and the manager then sees the same
  // pointer again for a target that runs (as for a new node made at the freed address).
  addNode()->runAction(CallAction::create([&](float) {
    manager.removeAllFromTarget(n);
    manager.add(CallAction::create([&](float) { ++steps; }, 100), n, false);
  }));
  env.stepFrames(3);
  EXPECT_EQ(steps, 2);
}

// A node kept outside the tree outlives the director that ran its actions and frames: it forgets
// that director's manager, works under the next director, and its end touches neither.
TEST_F(ActionManagerTest, ANodeThatOutlivesTheDirectorWorksUnderTheNext) {
  eng::testkit::addFrames({"a.png", "b.png"}, 8, 8);
  eng::Ptr<eng::Sprite> kept(eng::Sprite::createWithSpriteFrameName("a.png"));
  int oldSteps = 0, newSteps = 0;
  kept->runAction(CallAction::create([&](float) { ++oldSteps; }, 100));
  kept->runFrames(eng::Animation::create({"a.png", "b.png"}, 0.1f));
  EXPECT_EQ(kept->numberOfRunningActions(), 2u);
  Director::resetInstance();
  auto* next = eng::Scene::create();
  env.runScene(next);
  EXPECT_EQ(kept->numberOfRunningActions(), 0u);
  next->addChild(kept.get());
  kept->runAction(CallAction::create([&](float) { ++newSteps; }, 100));
  env.stepFrames(3);
  EXPECT_EQ(oldSteps, 0);
  EXPECT_EQ(newSteps, 3);
  EXPECT_EQ(kept->numberOfRunningActions(), 1u);
  kept->removeFromParent(false);
  kept.reset();
  env.stepFrames(1);
  EXPECT_EQ(Director::instance().actionManager().totalCount(), 0u);
}

}  // namespace
