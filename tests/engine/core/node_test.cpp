/*
 * Pins down how nodes behave in the tree: placement and coordinate conversion, drawing order,
 * cascading colour, ownership, and the link between being in the running scene and receiving
 * actions, timers and touches. The geometry tests use detached nodes and compare computed boxes or
 * points with hand-worked numbers. The lifecycle tests first run a scene, attach nodes to it, then
 * step frames and tap, counting callbacks in local variables. Nodes come from create() unowned, so
 * a test that keeps one across frames or a removal must hold it through a parent or an eng::Ptr.
 */
#include "eng/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::Layer;
using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;
using tw::core::CallAction;
using tw::core::ProbeNode;

class NodeTest : public tw::EngineTest {};

// The tolerance absorbs float rounding from rotation and scaling; the text tells which of several
// comparisons in a test failed.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  expectNear(actual.origin, expected.origin, what + " origin");
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// Layers are placed by their lower-left corner whatever their anchor, and scale and rotate about
// the anchor; other nodes (sprites) are placed by their anchor.
struct AnchorCase {
  const char* name;
  bool layer;
  Vec2 anchor;
  float scale;
  float rotation;
  Rect box;  // expected bounding box in the parent, for content 200 x 100 at (10, 20)
};

class AnchorRuleTest : public NodeTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorRuleTest, BoundingBoxInParent) {
  const AnchorCase& c = GetParam();
  Node* n = c.layer ? static_cast<Node*>(Layer::create()) : Node::create();
  n->setContentSize({200, 100});
  n->setAnchorPoint(c.anchor);
  n->setPosition(10, 20);
  n->setScale(c.scale);
  n->setRotation(c.rotation);
  expectRect(n->boundingBox(), c.box, c.name);
}

// The layer scaled about its centre shows the rule: its unscaled box at (10, 20) has its centre at
// (110, 70), and doubling the size to 400 x 200 around that point puts the corner at (110 - 200,
// 70 - 100) = (-90, -30). A plain node with the same values has its centre at (10, 20) itself, so
// its corner lands at (-190, -80). A turn by 90 degrees swaps width and height around the same
// fixed point. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Core, AnchorRuleTest,
    ::testing::Values(AnchorCase{"LayerCentreAnchor", true, {0.5f, 0.5f}, 1, 0, {10, 20, 200, 100}},
                      AnchorCase{"LayerTopRightAnchor", true, {1, 1}, 1, 0, {10, 20, 200, 100}},
                      AnchorCase{"LayerScaledAboutCentre", true, {0.5f, 0.5f}, 2, 0, {-90, -30, 400, 200}},
                      AnchorCase{"LayerScaledAboutCorner", true, {0, 0}, 2, 0, {10, 20, 400, 200}},
                      AnchorCase{"LayerRotatedAboutCentre", true, {0.5f, 0.5f}, 1, 90, {60, -30, 100, 200}},
                      AnchorCase{"NodeCentreAnchor", false, {0.5f, 0.5f}, 1, 0, {-90, -30, 200, 100}},
                      AnchorCase{"NodeCornerAnchor", false, {0, 0}, 1, 0, {10, 20, 200, 100}},
                      AnchorCase{"NodeScaledAboutCentre", false, {0.5f, 0.5f}, 2, 0, {-190, -80, 400, 200}},
                      AnchorCase{"NodeRotatedAboutCentre", false, {0.5f, 0.5f}, 1, 90, {-40, -80, 100, 200}}),
    [](const ::testing::TestParamInfo<AnchorCase>& p) { return std::string(p.param.name); });

TEST_F(NodeTest, LayerIsTheVisibleSizeAndSitsAtTheOrigin) {
  // Set before the layer is created, so that create() meets the new size. The visible width stays
  // 640, so one unit is 1080 / 640 = 1.6875 pixels and the height is 2340 / 1.6875 = 1386.667.
  Director::instance().setFrameSize({1080, 2340});
  auto* layer = Layer::create();
  EXPECT_NEAR(layer->contentSize().width, 640, 1e-3);
  EXPECT_NEAR(layer->contentSize().height, 1386.667, 1e-2);
  expectRect(layer->boundingBox(), {0, 0, 640, 1386.667f}, "layer");
}

TEST_F(NodeTest, RotationAccumulatesPast360) {
  auto* n = Node::create();
  n->setContentSize({10, 10});
  n->setRotation(350);
  // The stored angle is not wrapped to 0..360, so code that adds to rotation() keeps counting up;
  // only the resulting transform repeats after a full turn.
  n->setRotation(n->rotation() + 20);
  EXPECT_FLOAT_EQ(n->rotation(), 370);
  auto* ref = Node::create();
  ref->setContentSize({10, 10});
  ref->setRotation(10);
  expectNear(n->convertToWorldSpace({10, 0}), ref->convertToWorldSpace({10, 0}), "370 turns as 10");
  n->setRotation(-30);
  EXPECT_FLOAT_EQ(n->rotation(), -30);
}

TEST_F(NodeTest, ContentSizeChangeMovesTheAnchorInPoints) {
  auto* n = Node::create();
  n->setAnchorPoint({0.5f, 0.25f});
  n->setContentSize({100, 40});
  // The anchor is stored as a fraction, and its place in points follows from the size: 0.5 * 100 =
  // 50 and 0.25 * 40 = 10. Each size change has to recompute it.
  expectNear(n->anchorPointInPoints(), {50, 10}, "first size");
  n->setContentSize({300, 80});
  expectNear(n->anchorPointInPoints(), {150, 20}, "second size");
  EXPECT_EQ(n->anchorPoint(), Vec2(0.5f, 0.25f));
  // The anchor stays where it is placed: the content grows around it.
  n->setPosition(400, 400);
  // The anchor in points is (150, 20), so the corner is (400 - 150, 400 - 20) = (250, 380).
  expectRect(n->boundingBox(), {250, 380, 300, 80}, "placed by the anchor");
}

// Parent at (100, 200), scale 2, anchor (0, 0); child at (10, 10), content 20 x 20.
struct SpaceCase {
  const char* name;
  Vec2 childAnchor;
  float parentRotation;
  Vec2 local;    // point in the child's space
  Vec2 world;    // the same point in world space
  Vec2 localAR;  // the point relative to the child's anchor
};

class PointConversionTest : public NodeTest, public ::testing::WithParamInterface<SpaceCase> {};

// Each case goes through the conversions in both directions, so a transform and an inverse that
// disagree are caught even where one of them is right.
TEST_P(PointConversionTest, WorldTransformAndBack) {
  const SpaceCase& c = GetParam();
  auto* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setScale(2);
  parent->setRotation(c.parentRotation);
  auto* child = Node::create();
  child->setContentSize({20, 20});
  child->setAnchorPoint(c.childAnchor);
  child->setPosition(10, 10);
  parent->addChild(child);
  expectNear(child->convertToWorldSpace(c.local), c.world, std::string(c.name) + " to world");
  expectNear(child->nodeToWorldTransform().apply(c.local), c.world, std::string(c.name) + " transform");
  expectNear(child->convertToNodeSpace(c.world), c.local, std::string(c.name) + " to node");
  expectNear(child->convertToNodeSpaceAR(c.world), c.localAR, std::string(c.name) + " to node AR");
  expectNear(child->convertToWorldSpaceAR(c.localAR), c.world, std::string(c.name) + " AR to world");
}

// CornerAnchor: (5, 5) in the child is (15, 15) in the parent, doubled to (30, 30) and moved by
// (100, 200) to (130, 230). With the centre anchor, 10 points in from each edge, the child's
// corner falls on the parent's origin, giving (110, 210), and the point relative to the anchor is
// 5 - 10 = -5 on both axes. With the parent turned clockwise, (30, 30) becomes (30, -30), hence
// (130, 170).
INSTANTIATE_TEST_SUITE_P(Core, PointConversionTest,
                         ::testing::Values(SpaceCase{"CornerAnchor", {0, 0}, 0, {5, 5}, {130, 230}, {5, 5}},
                                           SpaceCase{"CentreAnchor", {0.5f, 0.5f}, 0, {5, 5}, {110, 210}, {-5, -5}},
                                           // Clockwise: the parent's +x axis points down in the world.
                                           SpaceCase{"ParentTurned90", {0, 0}, 90, {5, 5}, {130, 170}, {5, 5}}),
                         [](const ::testing::TestParamInfo<SpaceCase>& p) { return std::string(p.param.name); });

TEST_F(NodeTest, BoundingBoxHoldsAnchorAndScale) {
  auto* n = Node::create();
  n->setContentSize({100, 40});
  n->setAnchorPoint({0.25f, 0.5f});
  n->setPosition(50, 50);
  n->setScaleX(2);
  n->setScaleY(0.5f);
  // The anchor lies 25 points from the left and 20 from the bottom; scaled by 2 and 0.5 these
  // become 50 and 10, so the corner is (50 - 50, 50 - 10) = (0, 40).
  expectRect(n->boundingBox(), {0, 40, 200, 20}, "anchor and scale");
}

TEST_F(NodeTest, RectanglesIncludeTheirEdges) {
  auto* n = Node::create();
  n->setContentSize({10, 10});
  n->setPosition(20, 30);
  const Rect box = n->boundingBox();
  struct Probe {
    Vec2 p;
    bool inside;
  };
  // The box spans 20..30 by 30..40. Points exactly on an edge or corner count as inside, and 0.01
  // beyond an edge is already outside.
  for (const Probe& probe : {Probe{{20, 30}, true}, Probe{{30, 40}, true}, Probe{{30, 30}, true}, Probe{{25, 40}, true},
                             Probe{{30.01f, 35}, false}, Probe{{19.99f, 35}, false}, Probe{{25, 40.01f}, false}}) {
    EXPECT_EQ(box.containsPoint(probe.p), probe.inside) << probe.p.x << "," << probe.p.y;
  }
  // The two rectangles share nothing but the point (10, 10).
  EXPECT_TRUE(Rect(0, 0, 10, 10).intersects(Rect(10, 10, 5, 5))) << "touching edges intersect";
}

// Draws by appending its name.
class DrawNoter : public Node {
 public:
  DrawNoter(std::string name, std::string* out) : name_(std::move(name)), out_(out) {}
  // The new node is handed to the release pool, so the caller does not own it; adding it to a
  // parent keeps it alive.
  static DrawNoter* create(const std::string& name, std::string* out) {
    auto* n = new DrawNoter(name, out);
    n->autorelease();
    return n;
  }
  void draw(eng::Renderer&, const eng::Transform&) override { *out_ += name_; }

 private:
  std::string name_;
  // Not owned: the string must outlive every draw of this node.
  std::string* out_;
};

TEST_F(NodeTest, ZOrderKeepsTheOrderOfArrivalAtEqualZ) {
  std::string drawn;
  auto* root = DrawNoter::create("R", &drawn);
  struct Add {
    const char* name;
    int z;
  };
  for (const Add& a : {Add{"a", 1}, Add{"b", 0}, Add{"c", 1}, Add{"d", -1}, Add{"e", 0}, Add{"f", -1}}) {
    auto* child = DrawNoter::create(a.name, &drawn);
    child->setName(a.name);
    root->addChild(child, a.z);
  }
  auto names = [&] {
    std::string s;
    for (Node* child : root->children()) s += child->name();
    return s;
  };
  // Sorted by z, with ties in order of adding: d and f at -1, b and e at 0, a and c at 1.
  EXPECT_EQ(names(), "dfbeac");
  tw::core::RecordingRenderer renderer(nullptr);
  // Visiting the root directly draws the tree without a running scene or a frame.
  root->visit(renderer, eng::Transform::identity());
  EXPECT_EQ(drawn, "dfRbeac") << "children below z 0 are drawn under their parent";
  // A reordered child arrives anew at its z.
  root->reorderChild(root->children()[2], 1);  // b
  EXPECT_EQ(names(), "dfeacb");
}

TEST_F(NodeTest, OpacityAndColourReachChildrenOnlyWhenCascading) {
  auto* parent = Node::create();
  auto* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  parent->setColor({255, 0, 0});
  child->setOpacity(255);
  // Cascading is off by default, so the parent's half opacity and red do not show in the child
  // yet.
  EXPECT_EQ(child->displayedOpacity(), 255);
  EXPECT_EQ(child->displayedColor(), eng::Color3B(255, 255, 255));
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  // Switching the flag on updates the child at once, with no frame in between. The displayed value
  // is the product of both: 255 * 128 / 255 = 128, and white times red is red.
  EXPECT_EQ(child->displayedOpacity(), 128);
  EXPECT_EQ(child->displayedColor(), eng::Color3B(255, 0, 0));
  EXPECT_EQ(child->opacity(), 255) << "the child's own opacity is unchanged";
}

TEST_F(NodeTest, TagsFindChildrenAndTheTestKitSearchesTheTree) {
  auto* root = Node::create();
  auto* a = Node::create();
  auto* b = Node::create();
  root->addChild(a, 0, 7);
  a->addChild(b, 0, 9);
  EXPECT_EQ(root->getChildByTag(7), a);
  EXPECT_EQ(root->getChildByTag(9), nullptr) << "only direct children";
  // b sits two levels down, where the search by direct child cannot see it.
  EXPECT_EQ(eng::testkit::findByTag(root, 9), b);
  root->removeChildByTag(7);
  EXPECT_EQ(root->childCount(), 0u);
}

// Misuse is refused with a log line in every build: the tree and the child stay as they were.
TEST_F(NodeTest, AddChildRefusesANullChildAndAChildWithAParent) {
  Node* first = Node::create();
  Node* second = Node::create();
  Node* child = Node::create();
  first->addChild(child, 3, 9);
  // Taken after the one valid add, so a refused call that still retained the child would show as a
  // higher count.
  const int refs = child->referenceCount();

  first->addChild(nullptr);
  second->addChild(child, 5, 11);
  // Adding again to the same parent is refused as well, which makes the second "already has a
  // parent" line.
  first->addChild(child);

  EXPECT_EQ(env.logCount("Node::addChild: null child refused"), 1);
  EXPECT_EQ(env.logCount("already has a parent"), 2);
  EXPECT_EQ(first->childCount(), 1u);
  EXPECT_EQ(second->childCount(), 0u);
  EXPECT_EQ(child->parent(), first);
  EXPECT_EQ(child->tag(), 9);
  EXPECT_EQ(child->referenceCount(), refs);
}

// Removing with clean-up stops the node's and its descendants' actions, timers and listeners and
// releases it; without clean-up they wait, paused, until the node enters again.
TEST_F(NodeTest, RemovalWithAndWithoutCleanUp) {
  Director& d = Director::instance();
  env.runScene(eng::Scene::create());
  struct Kept {
    bool gone = false;
    int steps = 0, ticks = 0, touches = 0;
  };
  // Builds a parent and a child that each carry an endless action, a timer firing every frame and
  // a touch listener, all counting into the given Kept. The callbacks keep plain pointers to those
  // records, so the records must outlive the nodes. The pair is built detached and enters the
  // running scene only at the end.
  auto build = [&](Kept& parentKept, Kept& childKept) {
    auto* parent = ProbeNode::create(&parentKept.gone);
    auto* child = ProbeNode::create(&childKept.gone);
    parent->addChild(child);
    for (auto [node, kept] :
         {std::pair{static_cast<Node*>(parent), &parentKept}, std::pair{static_cast<Node*>(child), &childKept}}) {
      node->setContentSize({640, 960});
      node->runAction(CallAction::create([kept](float) { ++kept->steps; }, 1000));
      node->scheduleKeyed(
          "tick", [kept](float) { ++kept->ticks; }, 0, eng::kRepeatForever, 0);
      auto* l = eng::TouchOneByOneListener::create();
      l->onTouchBegan = [kept](eng::Touch*) {
        ++kept->touches;
        // Declining the touch leaves it free for the other node's listener, so a single tap counts
        // once on the parent and once on the child.
        return false;
      };
      d.eventDispatcher().addWithSceneGraphPriority(l, node);
    }
    d.runningScene()->addChild(parent);
    return parent;
  };

  Kept p1, c1;
  Node* cleaned = build(p1, c1);
  env.stepFrames(2);  // the release pool lets go of them
  env.tap({10, 10});
  // The scene holds the last reference after the pool has let go, so this destroys both nodes and
  // leaves the raw pointer dangling; only the flags may be read from here on.
  cleaned->removeFromParent(true);
  EXPECT_TRUE(p1.gone);
  EXPECT_TRUE(c1.gone);
  EXPECT_EQ(d.actionManager().totalCount(), 0u);
  EXPECT_EQ(d.scheduler().timerCount(), 0u);
  EXPECT_EQ(d.eventDispatcher().listenerCount(), 0u);

  Kept p2, c2;
  // The Ptr keeps the parent, and through it the child, alive while no scene holds them.
  eng::Ptr<Node> kept = build(p2, c2);
  env.stepFrames(2);
  kept->removeFromParent(false);
  EXPECT_FALSE(p2.gone);
  // The frames before the removal have already counted, so later checks compare with this
  // snapshot. No tap has been sent to this pair yet, so its touches are still compared with 0.
  const Kept before = c2;
  env.stepFrames(3);
  env.tap({10, 10});
  EXPECT_EQ(c2.steps, before.steps) << "paused while out of the scene";
  EXPECT_EQ(c2.ticks, before.ticks);
  EXPECT_EQ(c2.touches, 0);
  d.runningScene()->addChild(kept.get());
  env.stepFrames(1);
  env.tap({10, 10});
  EXPECT_EQ(c2.steps, before.steps + 1) << "resumed on entering again";
  EXPECT_EQ(c2.ticks, before.ticks + 1);
  EXPECT_EQ(c2.touches, 1);
  EXPECT_EQ(p2.touches, 1);
  // With the scene's hold gone, resetting the Ptr drops the last one, and the child is destroyed
  // along with its parent.
  kept->removeFromParent();
  kept.reset();
  EXPECT_TRUE(c2.gone);
}

// Actions and timers started on a node that is not running wait until it enters; on a paused
// node they start paused; pause and resume act on the node's actions, timers and listeners only.
TEST_F(NodeTest, PausedAndNotYetRunningNodes) {
  Director& d = Director::instance();
  env.runScene(eng::Scene::create());
  eng::Ptr<Node> waiting = Node::create();  // held: no scene holds it yet
  int steps = 0, ticks = 0;
  waiting->runAction(CallAction::create([&](float) { ++steps; }, 1000));
  waiting->scheduleKeyed(
      "tick", [&](float) { ++ticks; }, 0, eng::kRepeatForever, 0);
  env.stepFrames(3);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(ticks, 0);
  d.runningScene()->addChild(waiting.get());
  // One frame gives exactly one step and one tick: the three frames spent waiting are not made up
  // for.
  env.stepFrames(1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(ticks, 1);

  auto* paused = Node::create();
  paused->setContentSize({640, 960});
  auto* child = Node::create();
  paused->addChild(child);
  d.runningScene()->addChild(paused);
  // Pausing comes before anything is attached, so the action and the listener have to pick up the
  // paused state when they are added.
  paused->pause();
  int pSteps = 0, cSteps = 0, pTouches = 0;
  paused->runAction(CallAction::create([&](float) { ++pSteps; }, 1000));
  child->runAction(CallAction::create([&](float) { ++cSteps; }, 1000));
  auto* l = eng::TouchOneByOneListener::create();
  l->onTouchBegan = [&](eng::Touch*) {
    ++pTouches;
    return false;
  };
  d.eventDispatcher().addWithSceneGraphPriority(l, paused);
  env.stepFrames(2);
  env.tap({5, 5});
  EXPECT_EQ(pSteps, 0) << "started paused";
  EXPECT_EQ(cSteps, 2) << "a child is not paused with its parent";
  EXPECT_EQ(pTouches, 0);
  paused->resume();
  env.stepFrames(1);
  env.tap({5, 5});
  EXPECT_EQ(pSteps, 1);
  EXPECT_EQ(pTouches, 1);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
  env.runScene(eng::Scene::create());
  auto* parent = Node::create();
  auto* child = Node::create();
  parent->addChild(child);
  // Having a parent is not enough to run; the tree must hang from the running scene.
  EXPECT_FALSE(child->isRunning());
  Director::instance().runningScene()->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  auto* late = Node::create();
  child->addChild(late);
  EXPECT_TRUE(late->isRunning()) << "a child added to a running node enters at once";
  // Keeps the removed subtree alive, so that child and late can still be asked for their state.
  eng::Ptr<Node> hold(parent);
  parent->removeFromParent();
  EXPECT_FALSE(child->isRunning());
  EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, VisibleInTreeLooksUpTheAncestors) {
  auto* root = Node::create();
  auto* mid = Node::create();
  auto* leaf = Node::create();
  root->addChild(mid);
  mid->addChild(leaf);
  EXPECT_TRUE(leaf->isVisibleInTree());
  // Hiding a node leaves its descendants' own flags alone, so leaf still reports itself visible
  // while the walk up through mid does not.
  mid->setVisible(false);
  EXPECT_TRUE(leaf->isVisible());
  EXPECT_FALSE(leaf->isVisibleInTree());
}

}  // namespace
