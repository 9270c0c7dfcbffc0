// MoveBySteps against the Sequence of MoveBy actions it stands in for: the same position on every
// frame, to the float, alone, stacked on one node and mixed with other moves of the node.
#include <gtest/gtest.h>

#include <vector>

#include "action_test_fixture.h"
#include "eng/director.h"

namespace {

using namespace eng;

// One scenario, run on a fresh pair of nodes: one moved by the Sequence, the other by MoveBySteps.
// Everything else done to the pair is identical, so a difference in position can come only from
// the two ways of moving.
struct Case {
  const char* name;
  std::vector<MoveBySteps::Step> steps;
  std::vector<int> starts;  // frames at which a new move starts on the node (stacked)
  bool otherMoves;          // a MoveTo and a MoveBy of the node's own, and a jump by the game
  // The list repeats when the frames outnumber it, so a single entry means a constant frame rate.
  std::vector<float> dts;   // frame times, cycled
};

// A lone move is returned bare rather than wrapped in a Sequence. No case passes an empty list.
Action* asSequence(const std::vector<MoveBySteps::Step>& steps) {
  std::vector<Action*> moves;
  for (const MoveBySteps::Step& s : steps) moves.push_back(MoveBy::create(s.duration, s.delta));
  return moves.size() == 1 ? moves[0] : Sequence::create(moves);
}

class MoveByStepsTest : public tw::ActionTest {};

TEST_F(MoveByStepsTest, PlacesTheNodeWhereTheSequenceOfMovesWouldOnEveryFrame) {
  // Up 10 and back down, for a net movement of zero. At 60 frames a second each half lasts about 9
  // frames, so starts at 0, 3, 5 and 9 overlap, while 18 falls where the first bob ends.
  const std::vector<MoveBySteps::Step> bob = {{0.15f, {0, 10}}, {0.15f, {0, -10}}};
  const Case cases[] = {
      {"the hit's bob alone", bob, {0}, false, {1.0f / 60}},
      {"stacked bobs", bob, {0, 3, 5, 9, 18, 19}, false, {1.0f / 60}},
      {"stacked, with the node's other moves", bob, {0, 4, 11}, true, {1.0f / 60}},
      {"irregular frame times", bob, {0, 2, 7}, true, {0.013f, 0.05f, 0.0f, 0.021f, 0.2f, 0.0167f}},
      {"a step spanning every move",
       {{0.05f, {3.3f, 1}}, {0.0f, {-7, 2}}, {0.07f, {1.1f, -0.3f}}},
       {0, 1},
       false,
       {0.5f}},
      {"three moves, one of no time",
       {{0.1f, {5.5f, 0}}, {0.0f, {0, -2.25f}}, {0.13f, {-1, 7}}},
       {0, 6},
       true,
       {1.0f / 60, 0.033f}},
      {"one move", {{0.4f, {-12.7f, 31.1f}}}, {0, 10}, false, {1.0f / 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* sequenced = addNode();
    Node* stepped = addNode();
    // Coordinates with no exact float value make rounding differences show up, which round numbers
    // could hide.
    for (Node* n : {sequenced, stepped}) n->setPosition(13.7f, 101.3f);
    for (int frame = 0; frame < 80; ++frame) {
      for (int start : c.starts) {
        if (start != frame) continue;
        sequenced->runAction(asSequence(c.steps));
        stepped->runAction(MoveBySteps::create({c.steps.data(), c.steps.size()}));
      }
      if (c.otherMoves && frame == 2)
        for (Node* n : {sequenced, stepped}) n->runAction(MoveTo::create(0.25f, {40.1f, 90.7f}));
      if (c.otherMoves && frame == 6)
        for (Node* n : {sequenced, stepped}) n->runAction(MoveBy::create(0.1f, {-3.9f, 0.7f}));
      // The game sets the position directly while moves are running. Both nodes must carry the
      // jump along in the same way.
      if (c.otherMoves && frame == 9)
        for (Node* n : {sequenced, stepped}) n->setPosition(n->position() + Vec2(0.37f, -1.1f));
      Director::instance().step(c.dts[static_cast<std::size_t>(frame) % c.dts.size()]);
      // ASSERT_EQ compares floats exactly, with no tolerance, and ends the whole test at the first
      // frame that differs.
      ASSERT_EQ(stepped->position().x, sequenced->position().x) << "frame " << frame;
      ASSERT_EQ(stepped->position().y, sequenced->position().y) << "frame " << frame;
      // Equal counts mean that MoveBySteps also finishes on the very frame on which the Sequence
      // does.
      ASSERT_EQ(stepped->numberOfRunningActions(), sequenced->numberOfRunningActions()) << "frame " << frame;
    }
    EXPECT_EQ(stepped->numberOfRunningActions(), 0u);
  }
}

TEST_F(MoveByStepsTest, RefusesNoStepsOrTooManyAndClonesUnstarted) {
  EXPECT_EQ(MoveBySteps::create({}), nullptr);
  // One step over the limit, the smallest list that must be refused.
  const std::vector<MoveBySteps::Step> five(MoveBySteps::kMaxSteps + 1, MoveBySteps::Step{0.1f, {1, 0}});
  EXPECT_EQ(MoveBySteps::create({five.data(), five.size()}), nullptr);
  MoveBySteps* original = MoveBySteps::create({{0.1f, {6, 0}}, {-1.0f, {0, 4}}});
  ASSERT_NE(original, nullptr);
  EXPECT_FLOAT_EQ(original->duration(), 0.1f) << "a negative duration counts as 0";
  node->setPosition(0, 0);
  node->runAction(original);
  env.stepFrames(3);
  // The original is about halfway through here. The clone must still make the whole move of (6,
  // 4), so the two together reach (12, 8).
  node->runAction(original->clone());
  env.stepFrames(30);
  EXPECT_EQ(node->position(), Vec2(12, 8));
}

}  // namespace
