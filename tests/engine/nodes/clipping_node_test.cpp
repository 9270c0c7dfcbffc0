/*
 * Tests drawn shapes as geometry and the clipping that uses them as a stencil. Both are checked by
 * asking whether a point is covered, so no rendered pixels are compared. The later tests place a
 * stencil, give it to a clipping node and query world points, first for position and inversion,
 * then for a stencil that moves while the scene runs.
 */
#include "eng/clipping_node.h"

#include <gtest/gtest.h>

#include "eng/actions/move_actions.h"
#include "eng/draw_node.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

using eng::ClippingNode;
using eng::Color4F;
using eng::DrawNode;
using eng::Rect;
using eng::Vec2;

using ClippingNodeTest = tw::EngineTest;

TEST_F(ClippingNodeTest, ShapesAreKeptAsGeometry) {
  DrawNode* shapes = DrawNode::create();
  shapes->drawPolygon({{0, 0}, {640, 0}, {640, 390}, {0, 390}}, Color4F{1, 1, 1, 1}, 1, Color4F{1, 0, 0, 1});
  shapes->drawDot(Vec2(700, 100), 10, Color4F{});
  shapes->drawSegment(Vec2(0, 500), Vec2(100, 500), 2, Color4F{});
  ASSERT_EQ(shapes->shapes().size(), 3u);
  EXPECT_EQ(shapes->shapes()[0].kind, DrawNode::Shape::Kind::Polygon);
  // Left edge -2 and top 502 come from the segment, right edge 710 from the dot, and bottom -0.5
  // from half the polygon's border, hence 712 x 502.5.
  EXPECT_EQ(shapes->bounds(), Rect(-2, -0.5f, 712, 502.5f));  // the segment's width reaches x -2
  struct Case {
    Vec2 p;
    bool on;
  };
  // The border of 1 reaches 0.5 beyond the polygon, so x 640.4 is covered and 641 is not. The
  // segment extends 2 past its ends as well as to its sides. (705, 105) is about 7.1 from the
  // dot's centre, inside its radius of 10.
  for (const Case& c : {Case{{320, 200}, true}, Case{{640.4f, 390}, true}, Case{{641, 200}, false},
                        Case{{705, 105}, true}, Case{{712, 100}, false}, Case{{50, 501.5f}, true},
                        Case{{50, 503}, false}, Case{{101.5f, 500}, true}, Case{{103, 500}, false}})
    EXPECT_EQ(shapes->containsPoint(c.p), c.on) << c.p.x << ", " << c.p.y;
  // Two triangles for the fill, two per border edge, one quad per segment, a fan per dot.
  EXPECT_EQ(shapes->triangles().size(), 3u * (2 + 4 * 2 + 2 + 32));
  shapes->clear();
  EXPECT_FALSE(shapes->containsPoint(Vec2(320, 200)));
  EXPECT_EQ(shapes->bounds(), Rect());
}

TEST_F(ClippingNodeTest, ChildrenShowOnlyOverTheStencilWhateverItsAlpha) {
  // The ticker window: a transparent rectangle over 279 x 37 at (189, 800).
  DrawNode* stencil = DrawNode::create();
  stencil->drawSolidRect(Vec2(0, 0), Vec2(279, 37), Color4F{0, 0, 0, 0});
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setPosition(189, 800);
  eng::Scene* scene = eng::Scene::create();
  scene->addChild(clip);
  EXPECT_TRUE(clip->showsWorldPoint(Vec2(189, 800)));
  // The far corner, 189 + 279 and 800 + 37: the edges belong to the window.
  EXPECT_TRUE(clip->showsWorldPoint(Vec2(468, 837)));
  EXPECT_FALSE(clip->showsWorldPoint(Vec2(470, 820)));
  EXPECT_FALSE(clip->showsWorldPoint(Vec2(300, 799)));
  clip->setInverted(true);
  EXPECT_FALSE(clip->showsWorldPoint(Vec2(300, 810)));
  EXPECT_TRUE(clip->showsWorldPoint(Vec2(300, 799)));
  // Still inverted here. If the threshold dropped the transparent stencil, inversion would show
  // this point; it stays hidden because the shape decides, not its alpha.
  clip->setAlphaThreshold(0.5f);
  EXPECT_FALSE(clip->showsWorldPoint(Vec2(300, 810)));
  // Without a stencil nothing is clipped.
  EXPECT_TRUE(ClippingNode::create()->showsWorldPoint(Vec2(-1000, 5)));
}

TEST_F(ClippingNodeTest, TheStencilRunsWithTheClippingNode) {
  DrawNode* stencil = DrawNode::create();
  stencil->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F{});
  ClippingNode* clip = ClippingNode::create(stencil);
  eng::Scene* scene = eng::Scene::create();
  scene->addChild(clip);
  // Started before the scene runs; it can only advance once the stencil is running too, which the
  // clipping node has to bring about.
  stencil->runAction(eng::MoveTo::create(0.5f, Vec2(100, 0)));
  env.runScene(scene);
  EXPECT_TRUE(stencil->isRunning());
  // Longer than the action's 0.5 seconds, so the stencil has arrived and now covers x 100 to 110.
  env.stepSeconds(0.6);
  EXPECT_EQ(stencil->position(), Vec2(100, 0));
  EXPECT_TRUE(clip->showsWorldPoint(Vec2(105, 5)));
  EXPECT_FALSE(clip->showsWorldPoint(Vec2(5, 5)));
  // Holds a reference so that the stencil can still be asked for its state after its clipping node
  // is removed.
  eng::Ptr<DrawNode> keep(stencil);
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
  env.stepFrames(2);
}

}  // namespace
