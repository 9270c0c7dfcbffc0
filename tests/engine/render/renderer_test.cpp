/*
 * Checks the renderer by drawing small pictures and reading the pixels back: stacking order,
 * blending, tinting, batching, custom shaders, and the skipping of unchanged frames. Some tests
 * put colour layers in a scene and step the environment by a frame; others call drawQuads
 * themselves between beginFrame and endFrame. The draw-call count is read after endFrame and
 * belongs to the latest frame, so it must be taken before the next one begins. Textures uploaded
 * by a test are deleted at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/layer.h"
#include "eng/render/gl_texture.h"
#include "eng/render/shader_program.h"
#include "eng/scene.h"
#include "engine/render/gl_test.h"
#include "engine/render/quads.h"

namespace {

using eng::Color4B;
using eng::ColorLayer;
using eng::Director;
using eng::Quad;
using eng::Vec2;

// Helpers for both ways of drawing: layers put into a running scene, and quads or one-colour
// images for direct calls. Places and sizes are in design points with y upwards, whereas image
// rows start at the top.
class RendererTest : public tw::GlTest {
 protected:
  eng::Image drawFrame() {
    env.stepFrames(1);
    return view->readPixels();
  }
  // The list order is the order of arrival in the scene, which decides between layers of equal z.
  eng::Scene* sceneWith(std::vector<std::pair<ColorLayer*, int>> layers) {
    auto* scene = eng::Scene::create();
    for (auto& [layer, z] : layers) scene->addChild(layer, z);
    env.runScene(scene);
    return scene;
  }
  static ColorLayer* layer(Color4B c, float x, float y, float w, float h) {
    ColorLayer* l = ColorLayer::create(c, w, h);
    l->setPosition(x, y);
    return l;
  }
  // An axis-aligned quad over rect, whole texture, white.
  static Quad quad(float x, float y, float w, float h, Color4B color = {255, 255, 255, 255}) {
    return tw::rectQuad(x, y, w, h, color);
  }
  static eng::Image solid(int w, int h, Color4B c) {
    eng::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
    return img;
  }
};

// The layer covers x 100 to 300 and y 200 to 300. The points sit 10 inside or outside its edges,
// which leaves room for the frame's pixels being coarser than a point.
TEST_F(RendererTest, ColorLayerFillsItsRectangleFromTheLowerLeftCorner) {
  sceneWith({{layer({255, 0, 0, 255}, 100, 200, 200, 100), 0}});
  eng::Image frame = drawFrame();
  EXPECT_TRUE(tw::near(pixelAt(frame, {110, 210}), {255, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {290, 290}), {255, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {90, 210}), {0, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {110, 310}), {0, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {310, 250}), {0, 0, 0, 255}));
}

TEST_F(RendererTest, HigherZDrawsOnTopWhateverTheOrderOfArrival) {
  // Arrival order: red (z 1), then green (z 0) then blue (z 0): red is on top of both,
  // blue over green.
  sceneWith({{layer({255, 0, 0, 255}, 0, 0, 200, 200), 1},
             {layer({0, 255, 0, 255}, 100, 100, 200, 200), 0},
             {layer({0, 0, 255, 255}, 150, 150, 200, 200), 0}});
  eng::Image frame = drawFrame();
  EXPECT_TRUE(tw::near(pixelAt(frame, {150, 150}), {255, 0, 0, 255}));  // red over green
  EXPECT_TRUE(tw::near(pixelAt(frame, {220, 220}), {0, 0, 255, 255}));  // blue over green
  // Only green reaches (120, 250): red ends at y 200 and blue starts at x 150.
  EXPECT_TRUE(tw::near(pixelAt(frame, {120, 250}), {0, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {190, 190}), {255, 0, 0, 255}));  // red over blue
}

TEST_F(RendererTest, OpacityBlendsOverWhatIsBelow) {
  ColorLayer* top = layer({255, 255, 255, 255}, 0, 0, 640, 480);
  top->setOpacity(128);
  sceneWith({{layer({0, 0, 255, 255}, 0, 0, 640, 960), 0}, {top, 1}});
  eng::Image frame = drawFrame();
  // White at 128/255 over blue gives 128 in red and green, and 128 + 127 = 255 in blue. The point
  // at y 700 is above the 480-point layer and keeps the plain blue.
  EXPECT_TRUE(tw::near(pixelAt(frame, {320, 200}), {128, 128, 255, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {320, 700}), {0, 0, 255, 255}));
}

TEST_F(RendererTest, TexturedQuadShowsTheTopImageRowAtTheTopAndIsTintedByItsColour) {
  // 2 x 2 texture: top row red, green; bottom row blue, half-transparent white.
  eng::Image img;
  img.width = 2;
  img.height = 2;
  img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  unsigned tex = eng::uploadTexture(img);
  ASSERT_NE(tex, 0u);
  renderer->beginFrame();
  // The temporary vector dies at the end of this statement, yet both quads end up in one draw
  // call, so drawQuads has to take over the vertex data before it returns.
  renderer->drawQuads(tex, std::vector<Quad>{quad(0, 0, 320, 480)}.data(), 1, eng::BlendFunc::alphaPremultiplied());
  renderer->drawQuads(tex, std::vector<Quad>{quad(320, 0, 320, 480, {255, 255, 0, 255})}.data(), 1,
                      eng::BlendFunc::alphaPremultiplied());
  renderer->endFrame();
  eng::Image frame = view->readPixels();
  // Each texel covers 160 x 240 points of its quad, and the points are near the quad's corners,
  // away from the seams where neighbouring texels could mix.
  EXPECT_TRUE(tw::near(pixelAt(frame, {40, 440}), {255, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {280, 440}), {0, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {40, 40}), {0, 0, 255, 255}));
  // The image holds straight alpha while the blend expects colour already multiplied by it. 255 x
  // 128/255 = 128 shows that the multiplication took place; without it the result would be 255.
  EXPECT_TRUE(tw::near(pixelAt(frame, {280, 40}), {128, 128, 128, 255}));  // half white over black
  // Tinted yellow: the green texel keeps its green, the blue one goes black.
  EXPECT_TRUE(tw::near(pixelAt(frame, {600, 440}), {0, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {360, 40}), {0, 0, 0, 255}));
  EXPECT_EQ(renderer->drawCalls(), 1u);  // same texture, blend and program: one batch
  eng::deleteTexture(tex);
}

TEST_F(RendererTest, BatchesJoinOnlyConsecutiveQuadsOfTheSameState) {
  unsigned red = eng::uploadTexture(solid(1, 1, {255, 0, 0, 255}));
  unsigned green = eng::uploadTexture(solid(1, 1, {0, 255, 0, 255}));
  // textures and blends run in parallel and need the same length, as both are read with one index.
  struct Case {
    const char* name;
    std::vector<int> textures;  // 0 red, 1 green, per quad in drawing order
    std::vector<eng::BlendFunc> blends;
    std::uint32_t calls;
  };
  const auto pm = eng::BlendFunc::alphaPremultiplied();
  const auto add = eng::BlendFunc::additive();
  // A call ends where the texture or the blend differs from the quad before: in "blend change" the
  // runs are pm, then add twice, then pm, which makes 3.
  std::vector<Case> cases = {
      {"one texture", {0, 0, 0, 0}, {pm, pm, pm, pm}, 1},
      {"two runs", {0, 0, 1, 1}, {pm, pm, pm, pm}, 2},
      {"interleaved", {0, 1, 0, 1}, {pm, pm, pm, pm}, 4},
      {"blend change", {0, 0, 0, 0}, {pm, add, add, pm}, 3},
  };
  for (const Case& c : cases) {
    renderer->beginFrame();
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
      // Each quad overlaps the one before it, so order matters on screen.
      Quad q = quad(100.0f + 50 * i, 100, 200, 200);
      // The overlap also matters for the count. The renderer may move a quad past others to join
      // an earlier batch where the picture stays the same, so "interleaved" needs 4 calls only
      // because these quads cover each other.
      renderer->drawQuads(c.textures[i] ? green : red, &q, 1, c.blends[i]);
    }
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCalls(), c.calls) << c.name;
    eng::Image frame = view->readPixels();
    // All four quads cover (280, 200), as they start at 100 to 250 and are 200 wide. The last one
    // is opaque and drawn with pm in every case, so it hides what additive blending left below.
    bool lastGreen = c.textures.back() == 1;
    // The last quad drawn is on top where the last two overlap.
    EXPECT_TRUE(tw::near(pixelAt(frame, {280, 200}), lastGreen ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255}))
        << c.name;
  }
  renderer->setBatching(false);
  renderer->beginFrame();
  // The five quads are equal and arrive in a single drawQuads call, so nothing but the switch can
  // split them.
  std::vector<Quad> quads(5, quad(0, 0, 10, 10));
  renderer->drawQuads(red, quads.data(), quads.size(), pm);
  renderer->endFrame();
  EXPECT_EQ(renderer->drawCalls(), 5u) << "batching off: one call per quad";
  eng::deleteTexture(red);
  eng::deleteTexture(green);
}

TEST_F(RendererTest, ShaderFromFilesCompilesOrFallsBackToTheBuiltInProgramWithALogLine) {
  // The attribute names and u_mvp are the ones the renderer feeds. A custom vertex shader must use
  // these names to receive the quads.
  const std::string vsh = R"(attribute vec2 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;
uniform mat4 u_mvp; varying vec2 v_tex; varying vec4 v_color;
void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); v_tex = a_texCoord; v_color = a_color; })";
  const std::string gray =
      R"(precision mediump float; varying vec2 v_tex; varying vec4 v_color; uniform sampler2D u_texture;
void main() { vec4 c = texture2D(u_texture, v_tex) * v_color; float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
gl_FragColor = vec4(g, g, g, c.a); })";
  env.writeResource("gray.vsh", vsh);
  env.writeResource("gray.fsh", gray);
  env.writeResource("broken.fsh", "void main() { gl_FragColor = undefinedThing; }");

  eng::ShaderProgram* good = renderer->loadProgram("gray.vsh", "gray.fsh");
  EXPECT_NE(good, renderer->textureProgram());
  EXPECT_EQ(env.logCount("shader:"), 0);

  // A failed load returns the built-in program and not null, so the result can be passed to
  // drawQuads as it is, which is done below.
  eng::ShaderProgram* broken = renderer->loadProgram("gray.vsh", "broken.fsh");
  EXPECT_EQ(broken, renderer->textureProgram());
  EXPECT_EQ(env.logCount("fragment shader of \"gray.vsh+broken.fsh\" failed to compile"), 1);
  // Counted before the missing file is tried, so the line belongs to the broken shader alone.
  EXPECT_EQ(env.logCount("using the built-in texture program"), 1);

  eng::ShaderProgram* missing = renderer->loadProgram("gray.vsh", "absent.fsh");
  EXPECT_EQ(missing, renderer->textureProgram());
  EXPECT_EQ(env.logCount("shader: cannot read \"absent.fsh\""), 1);

  unsigned red = eng::uploadTexture(solid(1, 1, {255, 0, 0, 255}));
  renderer->beginFrame();
  Quad left = quad(0, 0, 320, 960);
  Quad right = quad(320, 0, 320, 960);
  renderer->drawQuads(red, &left, 1, eng::BlendFunc::alphaPremultiplied(), good);
  renderer->drawQuads(red, &right, 1, eng::BlendFunc::alphaPremultiplied(), broken);
  renderer->endFrame();
  eng::Image frame = view->readPixels();
  // The green and blue terms are zero, which leaves 0.299 x 255 = 76.
  EXPECT_TRUE(tw::near(pixelAt(frame, {100, 500}), {76, 76, 76, 255}));  // grey of pure red
  EXPECT_TRUE(tw::near(pixelAt(frame, {500, 500}), {255, 0, 0, 255}));   // the fall-back draws plainly
  EXPECT_EQ(renderer->drawCalls(), 2u);
  eng::deleteTexture(red);
}

TEST_F(RendererTest, UniformValuesApplyToTheQuadsDrawnAfterThem) {
  const std::string vsh = R"(attribute vec2 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;
uniform mat4 u_mvp; void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); })";
  const std::string fsh = "precision mediump float; uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }";
  env.writeResource("tint.vsh", vsh);
  env.writeResource("tint.fsh", fsh);
  eng::ShaderProgram* tint = renderer->loadProgram("tint.vsh", "tint.fsh");
  ASSERT_NE(tint, renderer->textureProgram());
  // The shader never samples this texture. Both quads use it so that the texture cannot be what
  // separates the two calls.
  unsigned white = eng::uploadTexture(solid(1, 1, {255, 255, 255, 255}));
  renderer->beginFrame();
  tint->setUniform("u_tint", 1, 0, 0, 1);
  Quad left = quad(0, 0, 320, 960);
  renderer->drawQuads(white, &left, 1, eng::BlendFunc::alphaPremultiplied(), tint);
  // The left quad may still be waiting in the batch at this point. It has to be sent with the old
  // value first, or both halves would come out green.
  tint->setUniform("u_tint", 0, 1, 0, 1);
  Quad right = quad(320, 0, 320, 960);
  renderer->drawQuads(white, &right, 1, eng::BlendFunc::alphaPremultiplied(), tint);
  tint->setUniform("u_absent", 1);  // ignored
  renderer->endFrame();
  eng::Image frame = view->readPixels();
  EXPECT_TRUE(tw::near(pixelAt(frame, {100, 500}), {255, 0, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {500, 500}), {0, 255, 0, 255}));
  EXPECT_EQ(renderer->drawCalls(), 2u) << "a new value ends the batch";
  eng::deleteTexture(white);
}

TEST_F(RendererTest, FrameSavedAsPngReadsBackTheSame) {
  sceneWith({{layer({10, 200, 30, 255}, 0, 0, 320, 960), 0}});
  drawFrame();
  std::string path = env.writablePath() + "frame.png";
  // The steps that follow need the file and then the decoded image, so each of these failures ends
  // the test before an empty optional is read.
  ASSERT_TRUE(view->savePng(path));
  auto png = eng::loadImageFile(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, kWidth);
  EXPECT_EQ(png->height, kHeight);
  EXPECT_TRUE(tw::near(pixelAt(*png, {100, 100}), {10, 200, 30, 255}));
  EXPECT_TRUE(tw::near(pixelAt(*png, {500, 100}), {0, 0, 0, 255}));
}

TEST_F(RendererTest, QuadsMovedPastOthersDrawExactlyThePictureOfTheOrderTheyCameIn) {
  // Three textures of four half-transparent texels; 400 turned quads of random size, place,
  // tint and texture (in runs, as sheets come), many overlapping.
  std::vector<unsigned> textures;
  for (int t = 0; t < 3; ++t) {
    // Red differs per texture (0, 80, 160). Byte 3 is the alpha of the first texel, byte 8 the red
    // of the third and byte 15 the alpha of the fourth, so the texels differ in colour and in how
    // much they let through. A wrong drawing order then changes the pixels.
    eng::Image img = solid(2, 2, {static_cast<std::uint8_t>(80 * t), 200, 90, 255});
    img.pixels[3] = 100;
    img.pixels[8] = 250;
    img.pixels[15] = 30;
    textures.push_back(eng::uploadTexture(img));
  }
  // The fixed seed repeats the same quads on each run, so a failure can be reproduced.
  std::mt19937 rng(3);
  // The ranges reach 40 points past the 640 x 960 screen on every side, so some quads lie partly
  // or wholly outside. An angle of up to 6.3 is about a full turn.
  std::uniform_real_distribution<float> x(-40, 680), y(-40, 1000), size(4, 90), angle(0, 6.3f);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 2), run(1, 12);
  struct Drawn {
    unsigned texture;
    Quad quad;
  };
  std::vector<Drawn> drawn;
  // The size is tested between runs only, so the list can pass 400: at 399, a run of 12 ends at
  // 411.
  while (drawn.size() < 400) {
    const unsigned texture = textures[static_cast<std::size_t>(pick(rng))];
    for (int n = run(rng); n > 0; --n) {
      const float cx = x(rng), cy = y(rng), w = size(rng), h = size(rng), a = angle(rng);
      const Color4B c{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                      static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
      // Turns an offset from the quad's centre by the angle a and adds the centre. For a quarter
      // turn, the offset (1, 0) becomes (0, 1).
      auto corner = [&](float dx, float dy) {
        return Vec2{cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
      };
      // The unit quad supplies texture coordinates and colour; its four positions are replaced
      // below.
      Quad q = quad(0, 0, 1, 1, c);
      q.bl.position = corner(-w / 2, -h / 2);
      q.br.position = corner(w / 2, -h / 2);
      q.tl.position = corner(-w / 2, h / 2);
      q.tr.position = corner(w / 2, h / 2);
      drawn.push_back({texture, q});
    }
  }
  // Draws the same list in the same order each time, so the two pictures can differ only through
  // batching.
  auto draw = [&](bool batching) {
    renderer->setBatching(batching);
    renderer->beginFrame();
    for (const Drawn& d : drawn) renderer->drawQuads(d.texture, &d.quad, 1, eng::BlendFunc::alphaPremultiplied());
    renderer->endFrame();
    return view->readPixels();
  };
  // The unbatched picture is the reference, because there each quad is drawn by itself in the
  // order of the list.
  const eng::Image inOrder = draw(false);
  const std::uint32_t inOrderCalls = renderer->drawCalls();
  const eng::Image batched = draw(true);
  const std::uint32_t batchedCalls = renderer->drawCalls();
  // Exact equality with no tolerance: a quad may move only past quads it does not overlap, and
  // then the blending at each pixel is unchanged.
  EXPECT_TRUE(batched.pixels == inOrder.pixels);
  // Batching must save more than half of the calls: with 380 unbatched, at most 189 would pass.
  EXPECT_LT(batchedCalls * 2, inOrderCalls);
  EXPECT_GT(inOrderCalls, 300u) << "quads wholly outside the frame are left out, no more";
  for (unsigned t : textures) eng::deleteTexture(t);
}

TEST_F(RendererTest, AFrameIsDrawnOnlyWhenItsPictureChangesOrARedrawIsAsked) {
  ColorLayer* square = layer({10, 200, 30, 255}, 0, 0, 320, 480);
  sceneWith({{square, 0}});
  // No frame has been stepped by the test so far; running the scene in sceneWith already drew one.
  EXPECT_TRUE(renderer->frameDrawn()) << "the scene's first frame";
  struct Step {
    const char* name;
    std::function<void()> change;
    bool drawn;
  };
  unsigned texture = 0;
  // The steps build on each other, as each is compared with the state left by the one before. The
  // second setPositionX(10) sets the value already in place, so it counts as no change.
  const std::vector<Step> steps = {
      {"nothing changed", [] {}, false},
      {"still nothing", [] {}, false},
      {"moved", [&] { square->setPositionX(10); }, true},
      {"moved back to where it was", [&] { square->setPositionX(10); }, false},
      {"recoloured",
       [&] {
         square->setColor({200, 10, 10});
       },
       true},
      {"hidden", [&] { square->setVisible(false); }, true},
      {"shown", [&] { square->setVisible(true); }, true},
      {"redraw asked", [&] { renderer->requestRedraw(); }, true},
      {"a texture uploaded",
       [&] {
         // No node uses this texture, yet the upload alone is enough to have the next frame drawn.
         texture = eng::uploadTexture(solid(1, 1, {1, 2, 3, 4}));
       },
       true},
      {"clear colour",
       [&] {
         // This must come after "hidden", which expects black where the square was. Here the
         // square covers the tested point, so the new clear colour does not show there.
         renderer->setClearColor({0, 0, 1, 1});
       },
       true},
      {"at rest again", [] {}, false},
  };
  // The counters already include the frame drawn when the scene started, so only the differences
  // from here on are compared.
  const std::uint64_t drawn0 = renderer->framesDrawn(), skipped0 = renderer->framesSkipped();
  int drawn = 0, skipped = 0;
  for (const Step& s : steps) {
    s.change();
    eng::Image f = drawFrame();
    EXPECT_EQ(renderer->frameDrawn(), s.drawn) << s.name;
    (s.drawn ? drawn : skipped) += 1;
    // A skipped frame leaves the picture of the last one drawn, which is this frame's.
    EXPECT_TRUE(
        tw::near(pixelAt(f, {100, 100}), square->isVisible() ? Color4B(square->color(), 255) : Color4B{0, 0, 0, 255}))
        << s.name;
  }
  // The table has 7 steps that draw and 4 that do not, and each step runs exactly one frame, so
  // the two counters together must rise by 11.
  EXPECT_EQ(renderer->framesDrawn() - drawn0, static_cast<std::uint64_t>(drawn));
  EXPECT_EQ(renderer->framesSkipped() - skipped0, static_cast<std::uint64_t>(skipped));
  eng::deleteTexture(texture);
}

}  // namespace
