/*
 * Checks that actions cope when their node is removed or their sequence is stopped, above all from
 * a call-back of that same sequence. The table-driven test puts a harmful step into a child's
 * sequence and checks how many actions are left in the scene and that the step behind it does not
 * run. The single tests cover removal, restarting, stopping by tag and re-entering the scene;
 * where a node has to outlive its removal, they hold a Ptr to it.
 */
#include <functional>
#include <ostream>
#include <string>

#include "action_test_fixture.h"
#include "eng/director.h"

namespace {

using namespace eng;

// What a call-back inside a running sequence does to its own node.
struct SelfHarmCase {
  std::string name;
  std::function<Action*(Node* parent, Node* child)> make;
  // Three actions are started, and the parent's rotation is the one that is not on the child: harm
  // to the child leaves 1, removing the parent leaves 0.
  std::size_t actionsLeft;  // running in the whole scene right after the harm
};

void PrintTo(const SelfHarmCase& c, std::ostream* os) { *os << c.name; }

class ActionSelfHarmTest : public tw::ActionTest, public ::testing::WithParamInterface<SelfHarmCase> {
 protected:
  int after = 0;  // calls of the call-back placed after the harmful step
};

// The child holds a sequence {harm, call-back that must never run} and a move; the test keeps no
// reference to either node, so a dangling access is a sanitizer error.
TEST_P(ActionSelfHarmTest, LaterStepsDoNothing) {
  const SelfHarmCase& c = GetParam();
  Node* parent = addNode();
  Node* child = Node::create();
  parent->addChild(child);
  child->runAction(
      Sequence::create(DelayTime::create(0.1f), c.make(parent, child), CallFunc::create([this] { ++after; })));
  child->runAction(MoveBy::create(1.0f, {10, 0}));
  parent->runAction(RotateBy::create(1.0f, 10));
  // The 0.1 s delay ends on frame 6, and the harm runs in that step. The count has to be read now,
  // since the parent's one-second rotation would end by itself during the next 60 frames.
  env.stepFrames(6);
  EXPECT_EQ(Director::instance().actionManager().totalCount(), c.actionsLeft);
  env.stepFrames(60);
  EXPECT_EQ(after, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionSelfHarmTest,
    ::testing::Values(
        SelfHarmCase{"RemoveSelf", [](Node*, Node*) { return RemoveSelf::create(); }, 1},
        SelfHarmCase{"CallFuncNRemovesItsNode",
                     [](Node*, Node*) { return CallFuncN::create([](Node* n) { n->removeFromParent(); }); }, 1},
        SelfHarmCase{"CallFuncRemovesTheParent",
                     [](Node* parent, Node*) { return CallFunc::create([parent] { parent->removeFromParent(); }); }, 0},
        SelfHarmCase{"CallFuncStopsAllActionsOfItsNode",
                     [](Node*, Node* child) { return CallFunc::create([child] { child->stopAllActions(); }); }, 1}),
    [](const ::testing::TestParamInfo<SelfHarmCase>& param) { return param.param.name; });

class ActionSafetyTest : public tw::ActionTest {};

TEST_F(ActionSafetyTest, RemoveSelfTakesTheNodeOutOfTheTreeAndStopsItsActions) {
  // The test's own reference keeps the node readable after RemoveSelf has taken it out of the
  // tree.
  Ptr<Node> held(node);
  node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  env.stepFrames(6);
  EXPECT_EQ(held->parent(), nullptr);
  EXPECT_EQ(held->numberOfRunningActions(), 0u);
  const Vec2 at = held->position();
  // A move still running would shift the node by one unit a frame, so by 10 here.
  env.stepFrames(10);
  EXPECT_EQ(held->position(), at);
}

TEST_F(ActionSafetyTest, ACallBackCanStopItsSequenceAndStartANewOne) {
  int later = 0, fresh = 0;
  node->runAction(Sequence::create(CallFunc::create([&] {
                                     // Stops the sequence that is making this very call, then adds
                                     // an action to the same node in the same step. The second
                                     // call-back is instant and would be due at once, so a
                                     // sequence that went on regardless would raise later in this
                                     // frame.
                                     node->stopAllActions();
                                     node->runAction(CallFunc::create([&] { ++fresh; }));
                                   }),
                                   CallFunc::create([&] { ++later; })));
  env.stepFrames(1);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(fresh, 0);
  env.stepFrames(1);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(later, 0);
}

TEST_F(ActionSafetyTest, StoppingLeavesPropertiesWhereTheyAre) {
  node->runAction(MoveTo::create(1.0f, {60, 0}));
  node->runAction(RepeatForever::create(EaseExponentialOut::create(ScaleTo::create(0.5f, 2.0f))));
  env.stepFrames(30);
  const Vec2 at = node->position();
  const float scale = node->scale();
  node->stopAllActions();
  // Long enough for the move, now half way, to reach 60 if it were still running.
  env.stepFrames(30);
  EXPECT_EQ(node->position(), at);
  EXPECT_EQ(node->scale(), scale);
}

TEST_F(ActionSafetyTest, TagsFindStopAndCount) {
  Action* move = MoveBy::create(1.0f, {60, 0});
  move->setTag(3);
  Action* spin = RepeatForever::create(RotateBy::create(0.6f, 90));
  spin->setTag(4);
  node->runAction(move);
  node->runAction(spin);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  EXPECT_EQ(node->getActionByTag(3), move);
  EXPECT_EQ(node->getActionByTag(4), spin);
  EXPECT_EQ(node->getActionByTag(5), nullptr);
  env.stepFrames(10);
  node->stopActionByTag(3);
  EXPECT_EQ(node->getActionByTag(3), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  const float x = node->positionX();
  env.stepFrames(10);
  EXPECT_EQ(node->positionX(), x);
  // The rotation turns 90 degrees in 0.6 s, 2.5 a frame, so it stands near 50 after 20 frames:
  // stopping tag 3 did not touch it.
  EXPECT_GT(node->rotation(), 0.0f);
  node->stopActionByTag(4);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionSafetyTest, StoppingATaggedActionFromItsOwnCallBack) {
  int after = 0;
  // The tag sits on the whole sequence, so its first call-back stops the sequence it belongs to.
  Action* seq =
      Sequence::create(CallFunc::create([&] { node->stopActionByTag(9); }), CallFunc::create([&] { ++after; }));
  seq->setTag(9);
  node->runAction(seq);
  env.stepFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionSafetyTest, ANodeRemovedWithoutCleanUpKeepsItsActionsPausedUntilItReenters) {
  Ptr<Node> held(node);
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  env.stepFrames(30);
  // Passing false skips the clean-up. The 30 frames outside the scene do not count for the move:
  // it waits at 30 and needs the 30 frames after re-entry to reach 60.
  node->removeFromParent(false);
  env.stepFrames(30);
  EXPECT_NEAR(held->positionX(), 30.0f, 1e-3f);
  scene->addChild(held.get());
  env.stepFrames(30);
  EXPECT_EQ(held->positionX(), 60.0f);
}

}  // namespace
