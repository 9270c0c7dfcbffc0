/*
 * Pins down on which frame actions step and when they read their start values. The tests advance
 * the scene by sixtieths of a second and then read the node, count calls, or compare the
 * Director's frame numbers recorded in call-backs. An action first steps in the frame after
 * runAction, reads its start there, and ends on the whole frame its duration falls on. On a node
 * that is paused or outside the scene it waits, and the waiting time is not made up later.
 */
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "eng/director.h"

namespace {

using namespace eng;

class ActionTimingTest : public tw::ActionTest {};

TEST_F(ActionTimingTest, FirstStepIsTheNextFrameNeverInsideRunAction) {
  int calls = 0;
  // With a zero delay the call is due as soon as the sequence steps at all, so a count of 0 before
  // the first frame shows that runAction itself does not step.
  node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(node->position(), Vec2(0, 0));
  env.stepFrames(1);
  EXPECT_EQ(calls, 1);
  // The first step already carries a full frame of time: 60 units a second is 1 unit a frame.
  EXPECT_FLOAT_EQ(node->positionX(), 1.0f);
  env.stepFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, AnActionStartedDuringAFrameFirstStepsInTheNextOne) {
  std::vector<std::uint64_t> frames;
  auto record = [&] { frames.push_back(Director::instance().frameCount()); };
  node->runAction(CallFunc::create([&] {
    record();
    // Due at once as well, so nothing but the rule of the next frame can place its record one
    // frame after the outer one.
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create(record)));
  }));
  env.stepFrames(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(ActionTimingTest, DelayOfOneSecondStartedBetweenFramesCallsBackOnFrameSixty) {
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { ++calls; })));
  // A sixtieth of a second is not exact in binary; the rounding of sixty added frame times must
  // not push the call to frame 61.
  env.stepFrames(59);
  EXPECT_EQ(calls, 0);
  env.stepFrames(1);
  EXPECT_EQ(calls, 1);
  env.stepFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ChainedDelaysAddUpToWholeFrames) {
  std::vector<std::uint64_t> frames;
  auto record = [&] { frames.push_back(Director::instance().frameCount()); };
  const std::uint64_t begin = Director::instance().frameCount();
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(record), DelayTime::create(0.25f),
                                   CallFunc::create(record), DelayTime::create(0.15f), DelayTime::create(0.5f),
                                   CallFunc::create(record)));
  env.stepSeconds(2);
  // The delays add up to 0.1, 0.35 and 1.0 s, which at 60 frames a second are frames 6, 21 and 60.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{begin + 6, begin + 21, begin + 60}));
}

TEST_F(ActionTimingTest, IntervalActionEndsOnItsLastFrame) {
  node->runAction(MoveTo::create(0.5f, {30, 0}));
  env.stepFrames(29);
  EXPECT_LT(node->positionX(), 30.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  env.stepFrames(1);
  EXPECT_EQ(node->positionX(), 30.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ToActionsReadTheirStartAtTheFirstStep) {
  node->runAction(MoveTo::create(1.0f, {100, 0}));
  node->setPosition(50, 0);  // after runAction, before the first step
  env.stepFrames(30);
  // From 50, half way to 100 is 75; a start read inside runAction would give 50.
  EXPECT_NEAR(node->positionX(), 75.0f, 1e-3f);
}

TEST_F(ActionTimingTest, ByActionsAreRelativeToWhereTheNodeIsAtTheFirstStep) {
  node->runAction(MoveBy::create(0.5f, {10, -4}));
  node->runAction(RotateBy::create(0.5f, 90));
  node->setPosition(50, 50);
  node->setRotation(400);
  env.stepSeconds(1);
  // The offsets apply to the values set after runAction: 50 + 10, 50 - 4, and 400 + 90 without
  // wrapping at 360.
  EXPECT_EQ(node->position(), Vec2(60, 46));
  EXPECT_EQ(node->rotation(), 490.0f);
}

TEST_F(ActionTimingTest, ActionsOnOneNodeRunTogetherInTheOrderAdded) {
  std::vector<std::string> order;
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  node->runAction(ScaleTo::create(1.0f, 2.0f));
  node->runAction(CallFunc::create([&] { order.push_back("first"); }));
  node->runAction(CallFunc::create([&] { order.push_back("second"); }));
  env.stepFrames(30);
  EXPECT_NEAR(node->positionX(), 30.0f, 1e-3f);
  EXPECT_NEAR(node->scale(), 1.5f, 1e-5f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ActionTimingTest, MovesByStackWithOtherMoves) {
  node->runAction(MoveBy::create(0.5f, {10, 0}));
  node->runAction(MoveBy::create(0.5f, {0, 20}));
  env.stepSeconds(1);
  // If a move wrote its start plus its offset outright, the second would wipe out the x of the
  // first and leave (0, 20).
  EXPECT_EQ(node->position(), Vec2(10, 20));
}

TEST_F(ActionTimingTest, ActionsOfANodeNotYetInTheSceneWaitUntilItEnters) {
  Ptr<Node> later(Node::create());
  later->runAction(MoveTo::create(0.5f, {100, 0}));
  env.stepFrames(10);
  EXPECT_EQ(later->position(), Vec2(0, 0));
  later->setPosition(40, 0);
  scene->addChild(later.get());
  env.stepFrames(15);
  // Half of the way from 40 to 100 adds 30; the 10 frames before entering count for nothing.
  EXPECT_NEAR(later->positionX(), 70.0f, 1e-3f);  // started from 40 when it entered
  env.stepFrames(15);
  EXPECT_EQ(later->positionX(), 100.0f);
}

TEST_F(ActionTimingTest, ActionsOfAPausedNodeWaitUntilItResumes) {
  node->pause();
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
  env.stepFrames(20);
  EXPECT_EQ(calls, 0);
  node->resume();
  // The delay needs 6 frames counted from the resume, so 5 are still one short.
  env.stepFrames(5);
  EXPECT_EQ(calls, 0);
  env.stepFrames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, ARunningActionPausesWithItsNode) {
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  env.stepFrames(10);
  node->pause();
  env.stepFrames(30);
  EXPECT_NEAR(node->positionX(), 10.0f, 1e-3f);
  node->resume();
  env.stepFrames(50);
  EXPECT_EQ(node->positionX(), 60.0f);
}

}  // namespace
