/*
 * Checks the actions that hold other actions: Sequence, Spawn, Repeat and RepeatForever. The tests
 * put moves and counting call-backs inside them, step the scene, and compare with what the
 * children's durations give at 60 frames a second. Single steps longer than the whole composite
 * check that no child is skipped or run out of order. The rest covers bad arguments, which give a
 * null pointer and a log line, and clone(), which must give an unstarted copy of the same type.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include "action_test_fixture.h"
#include "eng/director.h"

namespace {

using namespace eng;

class CompositeActionsTest : public tw::ActionTest {};

TEST_F(CompositeActionsTest, InstantActionsInASequenceFireExactlyOnce) {
  int first = 0, second = 0;
  node->runAction(Sequence::create(CallFunc::create([&] { ++first; }), DelayTime::create(0.5f),
                                   CallFunc::create([&] { ++second; }), Hide::create()));
  env.stepFrames(1);
  EXPECT_EQ(first, 1);
  // Stops at step 29, one short of the 30 that the half-second delay takes.
  env.stepFrames(28);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(node->isVisible());
  // Step 30 ends the delay; the call and Hide take no time, so both happen in this same step.
  env.stepFrames(1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(node->isVisible());
  env.stepFrames(10);
  EXPECT_EQ(first + second, 2);
}

TEST_F(CompositeActionsTest, OneBigStepRunsEveryRemainingActionInOrder) {
  std::vector<Vec2> seen;
  auto record = [&] { seen.push_back(node->position()); };
  node->runAction(Sequence::create(MoveTo::create(0.2f, {10, 0}), CallFunc::create(record),
                                   MoveBy::create(0.3f, {0, 5}), CallFunc::create(record)));
  // One frame that carries 5 s, ten times what the sequence needs. The move must still be set to
  // its end before the call behind it runs, and the second move must start from there, which gives
  // (10, 0) and then (10, 5).
  env.stepFrames(1, 5.0f);
  EXPECT_EQ(seen, (std::vector<Vec2>{{10, 0}, {10, 5}}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, EachActionOfASequenceReadsItsStartWhenItsTurnComes) {
  node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveTo::create(0.5f, {0, 0})));
  // After 0.75 s the second move is half done. It started from the 10 that the first one reached;
  // a start of 0 read in runAction would leave the node at 0.
  env.stepFrames(45);
  EXPECT_NEAR(node->positionX(), 5.0f, 1e-3f);  // half way back from 10
}

TEST_F(CompositeActionsTest, SequenceFromAList) {
  std::vector<Action*> steps = {MoveBy::create(0.1f, {1, 0}), MoveBy::create(0.1f, {1, 0}),
                                MoveBy::create(0.1f, {1, 0})};
  Sequence* seq = Sequence::create(steps);
  ASSERT_NE(seq, nullptr);
  // The duration is the sum of the three steps; the comparison allows for the rounding of adding
  // 0.1f three times.
  EXPECT_FLOAT_EQ(seq->duration(), 0.3f);
  node->runAction(seq);
  env.stepSeconds(0.5);
  EXPECT_EQ(node->position(), Vec2(3, 0));
}

TEST_F(CompositeActionsTest, BadListsMakeNoCompositeAndSayWhy) {
  // An empty braced list would not say which create is meant, so the vector type is spelled out;
  // the cast below likewise gives the null pointer the type of an action.
  EXPECT_EQ(Sequence::create(std::vector<Action*>{}), nullptr);
  EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<Action*>(nullptr)), nullptr);
  // A spawn lasts as long as its longest child, and an endless child has no such length.
  EXPECT_EQ(Spawn::create(DelayTime::create(1), RepeatForever::create(DelayTime::create(1))), nullptr);
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(EaseExponentialOut::create(nullptr), nullptr);
  EXPECT_EQ(env.logCount("Sequence: no actions"), 1);
  EXPECT_EQ(env.logCount("Sequence: a null action"), 1);
  EXPECT_EQ(env.logCount("Spawn: an endless action"), 1);
  EXPECT_EQ(env.logCount("Repeat: no action"), 1);
}

TEST_F(CompositeActionsTest, SpawnRunsItsActionsTogetherForTheLongestTime) {
  int calls = 0;
  node->runAction(
      Spawn::create(MoveBy::create(1.0f, {60, 0}), RotateBy::create(0.5f, 90), CallFunc::create([&] { ++calls; })));
  env.stepFrames(1);
  EXPECT_EQ(calls, 1);
  env.stepFrames(29);
  // At 0.5 s the rotation is complete and the move half way. The spawn still counts as one running
  // action, because it lasts for the full second of its longest child.
  EXPECT_EQ(node->rotation(), 90.0f);
  EXPECT_NEAR(node->positionX(), 30.0f, 1e-3f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  env.stepFrames(30);
  EXPECT_EQ(node->positionX(), 60.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(calls, 1);
}

TEST_F(CompositeActionsTest, RepeatRunsItsActionExactlyNTimesStartingItAgainEachTime) {
  int calls = 0;
  // A round takes 6 steps, so 6, 18 and 24 steps give 1, 3 and 4 calls. The move starts again from
  // where the round before it ended, which adds up to x = 4, and the 60 further steps show that no
  // fifth round follows.
  node->runAction(
      Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })), 4));
  env.stepFrames(6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->position(), Vec2(1, 0));
  env.stepFrames(12);
  EXPECT_EQ(calls, 3);
  env.stepFrames(60);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(node->position(), Vec2(4, 0));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatCatchesUpInOneBigStep) {
  int calls = 0;
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 5));
  // Five rounds need 1.25 s; this single frame of 10 s has to run them all and then stop.
  env.stepFrames(1, 10.0f);
  EXPECT_EQ(calls, 5);
}

TEST_F(CompositeActionsTest, RepeatOfAnInstantActionRunsItNTimesAtTheFirstStep) {
  int calls = 0;
  node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
  EXPECT_EQ(calls, 0);
  // The rounds take no time, so there is nothing to spread over frames and the three calls fall
  // into one step.
  env.stepFrames(1);
  EXPECT_EQ(calls, 3);
}

TEST_F(CompositeActionsTest, RepeatForeverKeepsGoingOnWholeFrames) {
  std::vector<std::uint64_t> frames;
  const std::uint64_t begin = Director::instance().frameCount();
  node->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(0.5f), CallFunc::create([&] { frames.push_back(Director::instance().frameCount()); }))));
  env.stepSeconds(5);
  ASSERT_EQ(frames.size(), 10u);
  // The calls come at 30, 60 and so on up to 300 frames after begin. Rounding that built up from
  // round to round would move a later one off its frame.
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], begin + 30 * (i + 1));
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(CompositeActionsTest, RepeatForeverOfAnInstantActionRunsItOncePerFrame) {
  int calls = 0;
  // An instant action fills no time, so running as many rounds as fit into a frame would not end;
  // one round a frame is the rule here.
  node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
  env.stepFrames(7);
  EXPECT_EQ(calls, 7);
}

TEST_F(CompositeActionsTest, RepeatForeverRotationAccumulatesPast360) {
  node->runAction(RepeatForever::create(RotateBy::create(0.5f, 180)));
  env.stepSeconds(3);
  // Six rounds of 180 degrees; the angle is not reduced to a single turn.
  EXPECT_NEAR(node->rotation(), 1080.0f, 1e-2f);
}

TEST_F(CompositeActionsTest, CloneIsAFreshUnstartedCopy) {
  int calls = 0;
  Sequence* original = Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; }));
  node->runAction(original);
  env.stepFrames(15);
  Node* other = addNode();
  other->setPosition(100, 0);
  // Cloned while the original is half way. The copy must start from its own beginning and from x =
  // 100 of its own node, so 15 steps later it is at 105 while the original is done.
  other->runAction(original->clone());
  env.stepFrames(15);
  EXPECT_EQ(node->positionX(), 10.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(other->positionX(), 105.0f, 1e-3f);
  env.stepFrames(15);
  EXPECT_EQ(other->positionX(), 110.0f);
  // The copied call-back refers to the same counter, so the two sequences together bring it to 2.
  EXPECT_EQ(calls, 2);
}

TEST_F(CompositeActionsTest, EveryActionCanBeCloned) {
  std::vector<Action*> all = {MoveTo::create(1, {}),
                              MoveBy::create(1, {}),
                              ScaleTo::create(1, 1),
                              ScaleBy::create(1, 1),
                              RotateTo::create(1, 1),
                              RotateBy::create(1, 1),
                              FadeTo::create(1, 1),
                              FadeIn::create(1),
                              FadeOut::create(1),
                              TintTo::create(1, {}),
                              TintBy::create(1, 1, 1, 1),
                              Blink::create(1, 1),
                              DelayTime::create(1),
                              CallFunc::create([] {}),
                              CallFuncN::create([](Node*) {}),
                              RemoveSelf::create(),
                              Show::create(),
                              Hide::create(),
                              ToggleVisibility::create(),
                              ProgressTo::create(1, 1),
                              ProgressFromTo::create(1, 0, 1),
                              Sequence::create(DelayTime::create(1), DelayTime::create(2)),
                              Spawn::create(DelayTime::create(1), DelayTime::create(2)),
                              Repeat::create(DelayTime::create(1), 2),
                              RepeatForever::create(DelayTime::create(1)),
                              EaseExponentialIn::create(DelayTime::create(1)),
                              EaseExponentialOut::create(DelayTime::create(1)),
                              EaseExponentialInOut::create(DelayTime::create(1)),
                              EaseIn::create(DelayTime::create(1), 2),
                              EaseOut::create(DelayTime::create(1), 2),
                              EaseInOut::create(DelayTime::create(1), 2)};
  for (Action* a : all) {
    ASSERT_NE(a, nullptr);
    Action* copy = a->clone();
    ASSERT_NE(copy, nullptr);
    // Compares the dynamic types, which catches a class that inherits clone() from its base and so
    // returns a copy of the base.
    EXPECT_EQ(typeid(*copy), typeid(*a));
    // The copy must not be bound to a node before it is run.
    EXPECT_EQ(copy->target(), nullptr);
    // Just finite actions have a duration to compare. The static_cast fits because the copy has
    // the type of the original, as checked above.
    if (auto* f = dynamic_cast<FiniteTimeAction*>(a)) {
      EXPECT_EQ(static_cast<FiniteTimeAction*>(copy)->duration(), f->duration());
    }
  }
}

}  // namespace
