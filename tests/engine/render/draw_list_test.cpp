// The frame's draw list without GL: which quads join which batch, what is left out, and when two
// lists draw the same picture.
#include "eng/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/quads.h"

namespace {

using eng::DrawList;
using eng::Quad;

constexpr auto kPm = eng::BlendFunc::alphaPremultiplied();

using tw::rectQuad;

// A drawn quad: texture and rectangle.
struct Drawn {
  unsigned texture;
  float x, y, w, h;
};

// The batches of a list as text: "<texture>x<quads>" per batch, clip steps as "|".
std::string batches(const DrawList& list) {
  std::string out;
  for (const DrawList::Step& s : list.steps()) {
    if (!out.empty()) out += " ";
    if (s.op != DrawList::Op::Quads) {
      out += "|";
      continue;
    }
    out += std::to_string(list.states()[s.state].texture) + "x" + std::to_string(s.quads);
  }
  return out;
}

DrawList record(const std::vector<Drawn>& quads, bool batching = true) {
  DrawList list;
  list.reset({0, 0, 640, 960}, batching);
  for (const Drawn& d : quads) {
    if (d.texture == 0) {
      list.addClipStep(DrawList::Op::ClipShape, 1);
      continue;
    }
    Quad q = rectQuad(d.x, d.y, d.w, d.h);
    list.addQuads(d.texture, kPm, nullptr, &q, 1);
  }
  list.layOut();
  return list;
}

TEST(DrawListTest, AQuadJoinsItsStatesBatchOnlyPastQuadsItSharesNoPixelWith) {
  struct Case {
    const char* name;
    std::vector<Drawn> quads;  // texture 0: a clip step
    const char* batches;
  };
  const std::vector<Case> cases = {
      {"apart", {{1, 0, 0, 50, 50}, {2, 100, 0, 50, 50}, {1, 200, 0, 50, 50}}, "1x2 2x1"},
      {"over the other texture", {{1, 0, 0, 50, 50}, {2, 100, 0, 50, 50}, {1, 120, 20, 50, 50}}, "1x1 2x1 1x1"},
      {"same texture overlapping", {{1, 0, 0, 50, 50}, {1, 20, 20, 50, 50}, {1, 40, 40, 50, 50}}, "1x3"},
      {"past two batches",
       {{1, 0, 0, 50, 50}, {2, 100, 0, 50, 50}, {3, 200, 0, 50, 50}, {1, 300, 0, 50, 50}},
       "1x2 2x1 3x1"},
      {"into the nearer batch",
       {{1, 0, 0, 50, 50}, {2, 0, 0, 50, 50}, {1, 20, 20, 50, 50}, {3, 300, 0, 50, 50}, {1, 400, 0, 50, 50}},
       "1x1 2x1 1x2 3x1"},
      {"not across a clip step", {{1, 0, 0, 50, 50}, {0, 0, 0, 0, 0}, {1, 200, 0, 50, 50}}, "1x1 | 1x1"},
      {"wholly outside is left out", {{1, -100, 0, 50, 50}, {1, 0, 960, 50, 50}, {1, 630, 950, 50, 50}}, "1x1"},
  };
  for (const Case& c : cases) EXPECT_EQ(batches(record(c.quads)), c.batches) << c.name;
  EXPECT_EQ(batches(record(cases[0].quads, false)), "1x1 2x1 1x1") << "without batching";
}

TEST(DrawListTest, FewestBatchesIsTheLongestChainOfOverlapsOrTheStatesAndNoBatchingGoesUnder) {
  struct Case {
    const char* name;
    std::vector<Drawn> quads;  // texture 0: a clip step
    std::size_t fewest;
    std::size_t batched;  // what the batching makes of it
  };
  const std::vector<Case> cases = {
      {"two states apart", {{1, 0, 0, 50, 50}, {2, 100, 0, 50, 50}, {1, 200, 0, 50, 50}}, 2, 2},
      {"a chain of three", {{1, 0, 0, 50, 50}, {2, 40, 0, 50, 50}, {1, 80, 0, 50, 50}}, 3, 3},
      {"same state overlapping is no link", {{1, 0, 0, 50, 50}, {1, 20, 20, 50, 50}, {2, 200, 0, 50, 50}}, 2, 2},
      {"runs add up", {{1, 0, 0, 50, 50}, {2, 10, 0, 50, 50}, {0, 0, 0, 0, 0}, {1, 0, 0, 50, 50}}, 3, 3},
      // A floor, not always reached: chains of two, and a third state besides (four are needed).
      {"overlap, not order, links",
       {{1, 0, 0, 50, 50}, {2, 300, 0, 50, 50}, {1, 310, 0, 50, 50}, {2, 20, 0, 50, 50}, {3, 600, 0, 10, 10}},
       3,
       4},
      // Rectangles that only touch share no pixel; the batching's grid cell takes them as overlapping.
      {"edges that only touch", {{1, 0, 0, 50, 50}, {2, 50, 0, 50, 50}, {1, 100, 0, 50, 50}}, 2, 3},
  };
  for (const Case& c : cases) {
    const DrawList list = record(c.quads);
    EXPECT_EQ(list.fewestBatches(), c.fewest) << c.name;
    std::size_t batches = 0;
    for (const DrawList::Step& s : list.steps()) batches += s.op == DrawList::Op::Quads ? 1 : 0;
    EXPECT_EQ(batches, c.batched) << c.name;
  }
}

TEST(DrawListTest, LayOutKeepsTheOrderOfArrivalInsideABatchAndPremultipliesColours) {
  DrawList list;
  list.reset({0, 0, 640, 960}, true);
  Quad a = rectQuad(0, 0, 10, 10, {200, 100, 50, 128}), b = rectQuad(100, 0, 10, 10), c = rectQuad(5, 5, 10, 10);
  list.addQuads(7, kPm, nullptr, &a, 1);
  list.addQuads(8, kPm, nullptr, &b, 1);
  list.addQuads(7, kPm, nullptr, &c, 1);
  list.addQuads(7, eng::BlendFunc::additive(), nullptr, &a, 1);  // straight colours stay as they are
  list.layOut();
  ASSERT_EQ(batches(list), "7x2 8x1 7x1");
  const auto& v = list.vertices();
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(v[0].position.x, 0);  // a, then c, in their batch
  EXPECT_EQ(v[4].position.x, 5);
  EXPECT_EQ(v[8].position.x, 100);
  EXPECT_EQ(v[0].color.r, 100);  // 200 at half alpha
  EXPECT_EQ(v[0].color.a, 128);
  EXPECT_EQ(v[12].color.r, 200);
}

TEST(DrawListTest, ListsAreTheSameOnlyWhenEveryQuadStateAndStepIs) {
  const std::vector<Drawn> scene = {{1, 0, 0, 50, 50}, {2, 100, 0, 50, 50}, {0, 0, 0, 0, 0}, {1, 30, 30, 50, 50}};
  EXPECT_TRUE(record(scene).sameAs(record(scene)));
  std::vector<Drawn> moved = scene;
  moved[1].x += 0.25f;
  EXPECT_FALSE(record(scene).sameAs(record(moved)));
  std::vector<Drawn> retextured = scene;
  retextured[3].texture = 3;
  EXPECT_FALSE(record(scene).sameAs(record(retextured)));
  std::vector<Drawn> fewer(scene.begin(), scene.end() - 1);
  EXPECT_FALSE(record(scene).sameAs(record(fewer)));
}

}  // namespace
