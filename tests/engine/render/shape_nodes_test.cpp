/*
 * Renders small scenes through OpenGL and checks single pixels of the picture read back. A test
 * builds nodes, puts them in a running scene, takes a frame and compares probe points with flat
 * colours. Probes are in points with y upwards, while the image painters in writePng count rows
 * from the top. Places nothing has drawn on read as black, so a black probe means "cut away" or
 * "not covered". Changes to a node show up only in a frame drawn afterwards, so a new frame is
 * taken after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/clipping_node.h"
#include "eng/draw_node.h"
#include "eng/image/png_codec.h"
#include "eng/layer.h"
#include "eng/nine_slice_sprite.h"
#include "eng/progress_bar.h"
#include "eng/render_texture.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/widgets/scroll_view.h"
#include "engine/render/gl_test.h"

namespace {

using eng::Color4B;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kGrey{128, 128, 128, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

class ShapeNodesTest : public tw::GlTest {
 protected:
  // A progress bar over a white 4 x 4 image, 200 x 200 points round (320, 480).
  eng::ProgressBar* whiteBar() {
    // The image is plain white, so a probe tells only whether the bar covers that point. Scaled by
    // 50 round (320, 480) it spans 220..420 by 380..580.
    writePng("white.png", 4, 4, [](int, int) { return kWhite; });
    auto* bar = eng::ProgressBar::create(eng::Sprite::create("white.png"));
    bar->setScale(50);
    bar->setPosition(320, 480);
    return bar;
  }
};

TEST_F(ShapeNodesTest, ProgressBarShowsItsPercentageByTypeMidpointAndRate) {
  eng::ProgressBar* bar = whiteBar();
  // The scene is started once and all cases change this same bar. A case therefore sets type,
  // midpoint, rate and percentage together, or it would inherit values from the one before.
  run({bar});
  struct Case {
    const char* name;
    eng::ProgressBar::Type type;
    eng::Vec2 midpoint, rate;
    float percent;
    std::vector<std::pair<eng::Vec2, Color4B>> probes;
  };
  using T = eng::ProgressBar::Type;
  // The midpoint is where filling starts and the rate picks the axis that shrinks. From the left
  // at 50 the bar covers x 220..320, so 270 is white and 370 black; from the middle it covers
  // 270..370, so 240 and 400 are both black. The radial type starts at the top and runs clockwise:
  // 25 fills the upper right quarter, 75 leaves only the upper left one empty.
  const std::vector<Case> cases = {
      {"bar from the left at 50", T::Bar, {0, 0}, {1, 0}, 50, {{{270, 480}, kWhite}, {{370, 480}, kBlack}}},
      {"bar upwards at 50", T::Bar, {0, 0}, {0, 1}, 50, {{{320, 430}, kWhite}, {{320, 530}, kBlack}}},
      {"bar from the middle at 50",
       T::Bar,
       {0.5f, 0.5f},
       {1, 0},
       50,
       {{{320, 480}, kWhite}, {{240, 480}, kBlack}, {{400, 480}, kBlack}}},
      {"clamped above 100", T::Bar, {0, 0}, {1, 0}, 150, {{{400, 480}, kWhite}}},
      {"radial at 25",
       T::Radial,
       {0.5f, 0.5f},
       {1, 1},
       25,
       {{{370, 530}, kWhite}, {{270, 530}, kBlack}, {{370, 430}, kBlack}}},
      {"radial at 75",
       T::Radial,
       {0.5f, 0.5f},
       {1, 1},
       75,
       {{{370, 530}, kWhite}, {{370, 430}, kWhite}, {{270, 430}, kWhite}, {{270, 530}, kBlack}}},
      {"empty", T::Bar, {0, 0}, {1, 0}, 0, {{{270, 480}, kBlack}}},
  };
  for (const Case& c : cases) {
    bar->setType(c.type);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    // The frame is taken after all four setters, so the probes see the complete case.
    eng::Image f = frame();
    for (auto& [p, want] : c.probes)
      EXPECT_TRUE(tw::near(pixelAt(f, p), want)) << c.name << " at " << p.x << "," << p.y;
  }
  // Reads what the last case left behind, so "empty" has to stay at the end of the list.
  EXPECT_EQ(bar->percentage(), 0);
}

TEST_F(ShapeNodesTest, ClippingNodeShowsItsChildrenOnlyInsideItsShapesNested) {
  // Outer: a transparent square (100..300)^2 (its geometry clips, not its alpha); inner: a
  // square (200..400)^2 in screen terms. A later sibling is not clipped.
  auto* outerShape = eng::DrawNode::create();
  outerShape->drawSolidRect({0, 0}, {200, 200}, {0, 0, 0, 0});
  auto* outer = eng::ClippingNode::create(outerShape);
  outer->setPosition(100, 100);
  outer->addChild(eng::ColorLayer::create(kRed, 640, 960));
  auto* innerShape = eng::DrawNode::create();
  // These corners are in the outer node's space. Its position of (100, 100) moves them to 200..400
  // on screen, which leaves 200..300 common to both shapes.
  innerShape->drawSolidRect({100, 100}, {300, 300}, {1, 1, 1, 1});
  auto* inner = eng::ClippingNode::create(innerShape);
  // The green layer would fill the whole screen if it were not clipped, so the points where it
  // shows measure the clip and not the layer.
  inner->addChild(eng::ColorLayer::create(kGreen, 640, 960), 1);
  outer->addChild(inner, 1);
  auto* after = eng::ColorLayer::create(kBlue, 100, 100);
  after->setPosition(500, 800);
  run({outer, after});
  eng::Image f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {150, 150}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {250, 250}), kGreen)) << "inside both shapes";
  // Green is drawn here by the inner node, but the outer square ends at 300. Black proves that a
  // nested clip narrows the outer one instead of replacing it.
  EXPECT_TRUE(tw::near(pixelAt(f, {350, 350}), kBlack)) << "inside the inner shape only";
  EXPECT_TRUE(tw::near(pixelAt(f, {50, 50}), kBlack));
  EXPECT_TRUE(tw::near(pixelAt(f, {550, 850}), kBlue)) << "clipping ends with the node";
  // Clips that were opened must be closed again by the end of the frame; a depth left above 0
  // would carry over into later drawing.
  EXPECT_EQ(renderer->clipDepth(), 0);
}

TEST_F(ShapeNodesTest, NineSliceKeepsItsCornersAndStretchesTheRest) {
  // 64 x 64: 24-pixel corners red, green (top) blue, white (bottom); edges grey; centre yellow.
  writePng("panel.png", 64, 64, [](int x, int y) {
    // The bands are 24, 16 and 24 pixels on both axes, matching the centre rectangle {24, 24, 16,
    // 16} given to the sprite below. The two must be changed together.
    bool left = x < 24, right = x >= 40, top = y < 24, bottom = y >= 40;
    if (top && left) return kRed;
    if (top && right) return kGreen;
    if (bottom && left) return kBlue;
    if (bottom && right) return kWhite;
    if (left || right || top || bottom) return kGrey;
    return kYellow;
  });
  auto* panel = eng::NineSliceSprite::create("panel.png", {}, {24, 24, 16, 16});
  ASSERT_NE(panel, nullptr);
  // The corners keep their 24 points, so the centre grows from 16 x 16 to 352 x 252.
  panel->setPreferredSize({400, 300});
  panel->setPosition(320, 480);  // spans 120..520 x 330..630
  run({panel});
  eng::Image f = frame();
  // The corner probes lie 10 points in from both sides, well within 24. Red at the top left also
  // shows that the image is not upside down.
  EXPECT_TRUE(tw::near(pixelAt(f, {130, 620}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {510, 620}), kGreen));
  EXPECT_TRUE(tw::near(pixelAt(f, {130, 340}), kBlue));
  EXPECT_TRUE(tw::near(pixelAt(f, {510, 340}), kWhite));
  EXPECT_TRUE(tw::near(pixelAt(f, {132, 480}), kGrey)) << "the left edge, 24 points wide, stretched upwards";
  // This point is 40 in from the left. If the whole image were scaled evenly by 400 / 64 = 6.25,
  // the grey edge would be 150 wide and still cover it.
  EXPECT_TRUE(tw::near(pixelAt(f, {160, 480}), kYellow)) << "the centre starts 24 points in";
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 620}), kGrey));
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 480}), kYellow));
  EXPECT_TRUE(tw::near(pixelAt(f, {110, 480}), kBlack));
  // All nine parts have to go out together in a single call.
  EXPECT_EQ(renderer->drawCalls(), 1u);
}

TEST_F(ShapeNodesTest, DrawNodeFillsPolygonsAndDrawsTheirBorders) {
  auto* shapes = eng::DrawNode::create();
  // A border of 24 reaches 12 to either side of the outline. On the left edge at x = 100 it covers
  // 88..112, so 102 is blue; above the top edge at 500 it reaches 512, so 506 is blue too.
  shapes->drawPolygon({{100, 100}, {500, 100}, {500, 500}, {100, 500}}, {1, 0, 0, 1}, 24, {0, 0, 1, 1});
  shapes->drawDot({320, 800}, 60, {0, 1, 0, 1});
  run({shapes});
  eng::Image f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {300, 300}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {102, 300}), kBlue)) << "the border straddles the edge";
  EXPECT_TRUE(tw::near(pixelAt(f, {300, 506}), kBlue));
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 800}), kGreen));
  // The dot ends at y = 860, 20 points below this probe.
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 880}), kBlack));
}

}  // namespace

namespace {

class RenderTextureTest : public tw::GlTest {};

TEST_F(RenderTextureTest, NodesDrawnIntoItShowUprightThroughItsSprite) {
  auto* rt = eng::RenderTexture::create(64, 32);
  ASSERT_NE(rt, nullptr);
  // The texture has its GL name straight after creation, before anything is drawn into it.
  ASSERT_NE(rt->texture()->glName(), 0u);
  // Red over the lower-left quarter of the picture, drawn before the scene runs.
  auto* red = eng::ColorLayer::create({255, 0, 0, 255}, 32, 16);
  // Drawing must stand between this call and end(). Nothing is painted outside the red layer, so
  // the rest of the picture stays transparent and the black screen shows through.
  rt->beginWithClear(0, 0, 0, 0);
  rt->drawNode(red);
  rt->end();
  rt->setScale(4);  // 256 x 128 points from (100, 100)
  rt->setAnchorPoint({0, 0});
  rt->setPosition(100, 100);
  auto* scene = eng::Scene::create();
  scene->addChild(rt);
  env.runScene(scene);
  eng::Image f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {150, 120}), {255, 0, 0, 255}));
  // In the picture this is (12.5, 25), above the red that ends at 16. Shown upside down, red would
  // cover y 164..228 on screen, and this probe and the one before would swap colours.
  EXPECT_TRUE(tw::near(pixelAt(f, {150, 200}), {0, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {300, 120}), {0, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {50, 50}), {0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, ClippingNodesClipInsideIt) {
  auto* rt = eng::RenderTexture::create(64, 64);
  auto* shape = eng::DrawNode::create();
  // The shape covers the left 32 of 64 pixels, which is x 100..228 on screen after scaling by 4.
  shape->drawSolidRect({0, 0}, {32, 64}, {0, 0, 0, 0});
  auto* clip = eng::ClippingNode::create(shape);
  clip->addChild(eng::ColorLayer::create({0, 255, 0, 255}, 64, 64));
  rt->beginWithClear(0, 0, 0, 1);
  rt->drawNode(clip);
  rt->end();
  rt->setScale(4);  // 256 x 256 points from (100, 100)
  rt->setAnchorPoint({0, 0});
  rt->setPosition(100, 100);
  auto* scene = eng::Scene::create();
  scene->addChild(rt);
  env.runScene(scene);
  eng::Image f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {150, 200}), {0, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {300, 200}), {0, 0, 0, 255})) << "the right half is clipped away";
  EXPECT_EQ(renderer->clipDepth(), 0);
}

}  // namespace

namespace {

class ScrollViewDrawingTest : public tw::GlTest {};

TEST_F(ScrollViewDrawingTest, ContentShowsOnlyInsideTheViewAtItsOffset) {
  eng::ScrollView* v = eng::ScrollView::create({200, 200});
  // The content is five times as high as the view, so there is green beyond the upper edge that
  // would show at y = 350 without clipping.
  v->container()->setContentSize({200, 1000});
  v->setPosition(100, 100);
  // Content: red below y = 100, green above.
  v->addChild(eng::ColorLayer::create({255, 0, 0, 255}, 200, 100));
  auto* green = eng::ColorLayer::create({0, 255, 0, 255}, 200, 900);
  green->setPosition(0, 100);
  v->addChild(green);
  auto* scene = eng::Scene::create();
  scene->addChild(v);
  env.runScene(scene);
  eng::Image f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 150}), {255, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 250}), {0, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 350}), {0, 0, 0, 255})) << "clipped above the view";
  // A negative offset moves the content down. Screen y = 150 now shows content y = 150, which is
  // green, where it showed y = 50 before.
  v->setContentOffset({0, -100});
  env.stepFrames(1);
  f = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 150}), {0, 255, 0, 255}));
  // Content y = 90 lies here, which is red, so only the clip can make it black.
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 90}), {0, 0, 0, 255})) << "clipped below the view";
}

}  // namespace
