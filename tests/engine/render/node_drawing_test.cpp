#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/bitmap_label.h"
#include "eng/image/png_codec.h"
#include "eng/layer.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/text_label.h"
#include "eng/texture_cache.h"
#include "engine/render/gl_test.h"

namespace {

using eng::Color4B;
using eng::Sprite;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class NodeDrawingTest : public tw::GlTest {
 protected:
  // Design-space bounds of the pixels that are not black.
  eng::Rect litBounds(const eng::Image& f) const {
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t* p = f.at(x, y);
        if (p[0] + p[1] + p[2] < 60) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) return {};
    const float s = 640.0f / kWidth;
    return {minX * s, (kHeight - 1 - maxY) * s, (maxX - minX + 1) * s, (maxY - minY + 1) * s};
  }
  // A 2 x 1 image (red, green) scaled to 200 x 100 points at the centre of the screen.
  Sprite* redGreen() {
    writePng("rg.png", 2, 1, {kRed, kGreen});
    Sprite* s = Sprite::create("rg.png");
    s->setScale(100);
    s->setPosition(320, 480);
    return s;
  }
};

TEST_F(NodeDrawingTest, SpriteShowsItsImageAroundItsAnchorAndFlips) {
  Sprite* s = redGreen();
  run({s});
  eng::Image f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {250, 480}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {390, 480}), kGreen));
  EXPECT_TRUE(tw::near(pixelAt(f, {320, 560}), kBlack));
  EXPECT_TRUE(tw::near(pixelAt(f, {200, 480}), kBlack));
  s->setFlippedX(true);
  f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {250, 480}), kGreen));
  EXPECT_TRUE(tw::near(pixelAt(f, {390, 480}), kRed));
}

TEST_F(NodeDrawingTest, SpriteOpacityAndColourTintIt) {
  Sprite* s = redGreen();
  s->setOpacity(128);
  run({s});
  eng::Image f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {250, 480}), {128, 0, 0, 255}));
  s->setOpacity(255);
  s->setColor({0, 255, 255});
  f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {250, 480}), kBlack));
  EXPECT_TRUE(tw::near(pixelAt(f, {390, 480}), kGreen));
}

TEST_F(NodeDrawingTest, RotatedAndTrimmedSheetFramesDrawUpright) {
  // An 8 x 8 sheet, blue but for columns 0 and 1: red on rows 0 and 1, green on rows 2 and 3.
  // Stored turned clockwise, that 2 x 4 block is a 4 x 2 frame reading red, green left to right.
  std::vector<Color4B> sheet(64, kBlue);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) sheet[y * 8 + x] = y < 2 ? kRed : kGreen;
  writePng("sheet.png", 8, 8, sheet);
  eng::Texture* tex = eng::TextureCache::instance().addImage("sheet.png");
  ASSERT_NE(tex, nullptr);
  ASSERT_NE(tex->glName(), 0u);
  // Untrimmed 8 x 2; the trimmed 4 x 2 sits 2 pixels right of the centre.
  auto* frame = eng::SpriteFrame::create(tex, {0, 0, 4, 2}, true, {2, 0}, {8, 2});
  Sprite* s = Sprite::createWithSpriteFrame(frame);
  s->setScale(25);  // 200 x 50 points, centred at 320: the trimmed part spans 320..420
  s->setPosition(320, 480);
  run({s});
  eng::Image f = this->frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {340, 480}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {400, 480}), kGreen));
  EXPECT_TRUE(tw::near(pixelAt(f, {290, 480}), kBlack)) << "the trimmed-off left half is empty";
}

TEST_F(NodeDrawingTest, SiblingsDrawByZThenArrivalAndSheetsBatch) {
  // Three textures, 100 sprites each, added sheet by sheet: three draw calls.
  std::vector<eng::Node*> nodes;
  writePng("a.png", 1, 1, {kRed});
  writePng("b.png", 1, 1, {kGreen});
  writePng("c.png", 1, 1, {kBlue});
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    for (int i = 0; i < 100; ++i) {
      Sprite* s = Sprite::create(name);
      s->setScale(40);
      s->setPosition(100.0f + i * 4, 300);
      nodes.push_back(s);
    }
  }
  eng::Scene* scene = run(nodes);
  eng::Image f = frame();
  EXPECT_EQ(renderer->drawCalls(), 3u);
  EXPECT_TRUE(tw::near(pixelAt(f, {500, 300}), kBlue)) << "the last sheet added is on top";
  // The first red sprite raised above the rest shows at its place; the batch splits round it.
  scene->reorderChild(nodes.front(), 1);
  nodes.front()->setPosition(500, 300);
  f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {500, 300}), kRed));
  EXPECT_EQ(renderer->drawCalls(), 4u);
  (void)scene;
}

TEST_F(NodeDrawingTest, TextLabelDrawsItsGlyphsInsideItsBoxWithTheOutlineAround) {
  auto* label = eng::TextLabel::create("I", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 240);
  ASSERT_NE(label->face(), nullptr);
  label->setTextColor({255, 255, 0, 255});
  label->setPosition(320, 480);
  run({label});
  eng::Image f = frame();
  eng::Rect box = label->boundingBox();
  eng::Rect lit = litBounds(f);
  ASSERT_GT(lit.size.width, 0);
  EXPECT_GE(lit.minX(), box.minX() - 4);
  EXPECT_LE(lit.maxX(), box.maxX() + 4);
  EXPECT_GE(lit.minY(), box.minY() - 4);
  EXPECT_LE(lit.maxY(), box.maxY() + 4);
  EXPECT_NEAR(lit.midX(), 320, 12) << "the stem of I stands in the middle of its advance";
  eng::Vec2 stem{lit.midX(), lit.midY()};
  EXPECT_TRUE(tw::near(pixelAt(f, stem), {255, 255, 0, 255}));

  label->enableOutline({0, 0, 255, 255}, 16);
  f = frame();
  eng::Rect outlined = litBounds(f);
  EXPECT_NEAR(outlined.size.width, lit.size.width + 32, 10);
  EXPECT_TRUE(tw::near(pixelAt(f, {stem.x, stem.y}), {255, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(f, {outlined.minX() + 6, stem.y}), {0, 0, 255, 255}));

  label->setOpacity(0);
  f = frame();
  EXPECT_EQ(litBounds(f).size.width, 0) << "opacity reaches the outline too";
}

TEST_F(NodeDrawingTest, ARendererThatOutlivesTheFontsOfItsOutlinedTextEndsCleanly) {
  // A renderer of the test's own draws an outlined label, as a renderer kept over a restart does.
  auto own = std::make_unique<eng::GlRenderer>();
  eng::Director::instance().setRenderer(own.get());
  auto* label = eng::TextLabel::create("I", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
  ASSERT_NE(label->face(), nullptr);
  label->enableOutline({0, 0, 255, 255}, 2);
  label->setPosition(320, 480);
  run({label});
  frame();
  eng::Director::instance().setRenderer(renderer);
  // Every font closes (the engine's singletons end) while that renderer with its atlases lives on.
  eng::resetAllSingletons();
  own.reset();
}

TEST_F(NodeDrawingTest, BitmapLabelDrawsItsGlyphBoxesFromThePage) {
  // Page 8 x 8: glyph A is the red 4 x 4 square at the top left; the rest is clear.
  std::vector<Color4B> page(64, {0, 0, 0, 0});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) page[y * 8 + x] = kRed;
  writePng("fonts/page.png", 8, 8, page);
  env.writeResource("fonts/a.fnt",
                    "info face=\"A\" size=8\n"
                    "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1 packed=0\n"
                    "page id=0 file=\"page.png\"\n"
                    "chars count=1\n"
                    "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n");
  auto* label = eng::BitmapLabel::create("AA", "fonts/a.fnt");
  ASSERT_NE(label, nullptr);
  label->setScale(20);  // 10 x 8 units: 200 x 160 points, centred at (320, 480)
  label->setPosition(320, 480);
  run({label});
  eng::Image f = frame();
  EXPECT_TRUE(tw::near(pixelAt(f, {260, 520}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {310, 520}), kBlack)) << "the gap of the advance";
  EXPECT_TRUE(tw::near(pixelAt(f, {360, 520}), kRed));
  EXPECT_TRUE(tw::near(pixelAt(f, {260, 440}), kBlack)) << "glyphs hang from the line top";
  EXPECT_EQ(renderer->drawCalls(), 1u);
}

}  // namespace
