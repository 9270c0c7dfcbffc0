/*
 * Runs finite actions on a node and checks that it lands on exactly the target values. A table row
 * carries a factory for the action and the full state expected at the end; the parameterized test
 * puts the node in the state that start() describes, steps past the action's duration and compares
 * without tolerance. Since with() derives the expected state from start(), a row names just the
 * properties it changes, and a stray change to the others fails too. Two further tests look at the
 * midpoint of one-second actions.
 */
#include <functional>
#include <ostream>
#include <string>

#include "action_test_fixture.h"

namespace {

using namespace eng;

// The node's state that the actions change.
struct State {
  Vec2 position;
  float scaleX, scaleY, rotation;
  std::uint8_t opacity;
  Color3B color;
  // Floats compare with plain ==, so an end value one rounding step off its target fails.
  bool operator==(const State&) const = default;
};

State stateOf(const Node* n) {
  return {n->position(), n->scaleX(), n->scaleY(), n->rotation(), n->opacity(), n->color()};
}

// Start and end values for which start + (end - start) * 1 misses the end in float.
constexpr Vec2 kFrom{10.3f, -7.7f};
constexpr float kScale = 0.7f, kRotation = 37.1f;

struct EndCase {
  std::string name;
  // A factory and not a ready action, because the table is built before a test's SetUp has run.
  std::function<FiniteTimeAction*()> make;
  State expected;  // exact
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Must agree with the setters at the top of the test body, which repeat 200 and {10, 20, 30} as
// literals.
State start() { return {kFrom, kScale, kScale, kRotation, 200, {10, 20, 30}}; }

State with(std::function<void(State&)> change) {
  State s = start();
  change(s);
  return s;
}

class ActionEndValuesTest : public tw::ActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndValuesTest, EndsExactlyAtItsTarget) {
  const EndCase& c = GetParam();
  node->setPosition(kFrom);
  node->setScale(kScale);
  node->setRotation(kRotation);
  node->setOpacity(200);
  node->setColor({10, 20, 30});
  FiniteTimeAction* action = c.make();
  ASSERT_NE(action, nullptr);
  node->runAction(action);
  // The extra 0.1 s makes sure that the last step has passed before the count of running actions
  // is read.
  env.stepSeconds(action->duration() + 0.1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_TRUE(stateOf(node) == c.expected) << c.name;
}

const Vec2 kTo{0.1f, 0.0123f};
const Vec2 kDelta{0.1f, 0.2f};

// Row names become part of the test names through the last lambda, so they must be unique and free
// of spaces. TintByClamps leaves the 0 to 255 range on two channels: 10 + 300 is held at 255, 20 -
// 50 at 0, and 30 + 5 gives 35. Rotation is not wrapped: 37.1 + 700.3 stays near 737.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionEndValuesTest,
    ::testing::Values(
        EndCase{"MoveTo", [] { return MoveTo::create(0.35f, kTo); }, with([](State& s) { s.position = kTo; })},
        EndCase{"MoveBy", [] { return MoveBy::create(0.35f, kDelta); },
                with([](State& s) { s.position = kFrom + kDelta; })},
        EndCase{"ScaleToUniform", [] { return ScaleTo::create(0.3f, 0.0123f); },
                with([](State& s) { s.scaleX = s.scaleY = 0.0123f; })},
        EndCase{"ScaleToPerAxis", [] { return ScaleTo::create(0.3f, 0.1f, -0.29f); },
                with([](State& s) {
                  s.scaleX = 0.1f;
                  s.scaleY = -0.29f;
                })},
        EndCase{"ScaleBy", [] { return ScaleBy::create(0.3f, 1.3f, 0.9f); },
                with([](State& s) {
                  // Kept as a float product: a literal such as 0.91f could differ from 0.7f * 1.3f
                  // in the last bit and fail the exact comparison.
                  s.scaleX = kScale * 1.3f;
                  s.scaleY = kScale * 0.9f;
                })},
        EndCase{"RotateTo", [] { return RotateTo::create(0.25f, -20.03f); },
                with([](State& s) { s.rotation = -20.03f; })},
        EndCase{"RotateByPast360", [] { return RotateBy::create(0.25f, 700.3f); },
                with([](State& s) { s.rotation = kRotation + 700.3f; })},
        EndCase{"FadeTo", [] { return FadeTo::create(0.2f, 77); }, with([](State& s) { s.opacity = 77; })},
        EndCase{"FadeOut", [] { return FadeOut::create(0.2f); }, with([](State& s) { s.opacity = 0; })},
        EndCase{"FadeIn", [] { return FadeIn::create(0.2f); }, with([](State& s) { s.opacity = 255; })},
        EndCase{"TintTo", [] { return TintTo::create(0.2f, Color3B{255, 1, 128}); },
                with([](State& s) { s.color = {255, 1, 128}; })},
        EndCase{"TintByClamps", [] { return TintBy::create(0.2f, 300, -50, 5); },
                with([](State& s) { s.color = {255, 0, 35}; })},
        EndCase{"ExponentialOutRotateBy360",
                [] { return EaseExponentialOut::create(RotateBy::create(5.0f, 360)); },
                with([](State& s) { s.rotation = kRotation + 360.0f; })},
        EndCase{"ExponentialInMoveTo", [] { return EaseExponentialIn::create(MoveTo::create(0.4f, kTo)); },
                with([](State& s) { s.position = kTo; })},
        EndCase{"ExponentialInOutMoveBy",
                [] { return EaseExponentialInOut::create(MoveBy::create(0.4f, kDelta)); },
                with([](State& s) { s.position = kFrom + kDelta; })},
        EndCase{"InOutRateScaleTo", [] { return EaseInOut::create(ScaleTo::create(0.3f, 0.031f), 2.0f); },
                with([](State& s) { s.scaleX = s.scaleY = 0.031f; })},
        EndCase{"InRateFadeTo", [] { return EaseIn::create(FadeTo::create(0.3f, 3), 3.0f); },
                with([](State& s) { s.opacity = 3; })},
        EndCase{"OutRateRotateTo", [] { return EaseOut::create(RotateTo::create(0.3f, 0.3f), 3.0f); },
                with([](State& s) { s.rotation = 0.3f; })},
        EndCase{"EasedSequence",
                [] {
                  // The ease wraps the whole sequence, so one curve drives both moves. The
                  // expected position adds kDelta twice in turn, because float rounds after each
                  // addition and adding a doubled delta once could end elsewhere.
                  return EaseExponentialOut::create(
                      Sequence::create(MoveBy::create(0.2f, kDelta), MoveBy::create(0.2f, kDelta)));
                },
                with([](State& s) { s.position = kFrom + kDelta + kDelta; })},
        EndCase{"SpawnOfMoveAndScale",
                [] { return Spawn::create(MoveTo::create(0.3f, kTo), ScaleTo::create(0.1f, 0.2f)); },
                with([](State& s) {
                  s.position = kTo;
                  s.scaleX = s.scaleY = 0.2f;
                })},
        EndCase{"RepeatedMoveBy", [] { return Repeat::create(MoveBy::create(0.1f, kDelta), 3); },
                with([](State& s) { s.position = kFrom + kDelta + kDelta + kDelta; })}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; });

class EasingTest : public tw::ActionTest {};

TEST_F(EasingTest, EasedActionsFollowTheirCurveOnTheWay) {
  Node* out = addNode();
  Node* in = addNode();
  out->runAction(EaseExponentialOut::create(MoveTo::create(1.0f, {100, 0})));
  in->runAction(EaseExponentialIn::create(MoveTo::create(1.0f, {100, 0})));
  node->runAction(MoveTo::create(1.0f, {100, 0}));
  env.stepFrames(30);
  // Thirty of sixty frames is t = 0.5: the out curve gives 1 - 2^(-5) = 1 - 1/32, so 96.875, the
  // in curve 2^(-5) = 1/32, so 3.125, and the plain move 50.
  EXPECT_NEAR(out->positionX(), 100.0f * (1 - 1 / 32.0f), 1e-3f);
  EXPECT_NEAR(in->positionX(), 100.0f / 32.0f, 1e-3f);
  EXPECT_NEAR(node->positionX(), 50.0f, 1e-3f);
}

TEST_F(EasingTest, FadeRoundsToTheNearestStep) {
  node->setOpacity(0);
  node->runAction(FadeTo::create(1.0f, 255));
  env.stepFrames(30);
  EXPECT_EQ(node->opacity(), 128);  // 127.5 rounds up
}

}  // namespace
