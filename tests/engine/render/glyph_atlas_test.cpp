/*
 * Checks the glyph atlas with a real font: where glyph boxes sit around the pen, how glyphs pack
 * into texture pages, and when those pages are shared or started afresh. The first two tests build
 * an atlas on the fixture's own FreeType face; the last takes faces from the font cache and
 * atlases from the renderer. Boxes and texture coordinates are compared directly, or glyphs go
 * through the fixture's draw helper between beginFrame and endFrame, after which pixels or the
 * draw-call count are read.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <memory>

#include "eng/font_cache.h"
#include "eng/render/glyph_atlas.h"
#include "engine/render/gl_test.h"

namespace {

using eng::Color4B;
using eng::Quad;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlyphAtlasTest : public tw::GlTest {
 protected:
  // A skip raised in the base SetUp returns from that function alone, hence the test for it here.
  // TearDown still runs after a skip, so it has to cope with a half-built fixture.
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    if (FT_New_Face(library, kFont, 0, &face) != 0) GTEST_SKIP() << "no " << kFont << " (fonts-dejavu-core)";
    FT_Set_Pixel_Sizes(face, 0, 64);
  }
  void TearDown() override {
    // The order matters: the atlas was built on the face, and FT_Done_FreeType destroys the faces
    // its library still owns, so the face must be closed before the library.
    atlas.reset();
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    GlTest::TearDown();
  }
  // Draws glyph g with its pen at design point pen, in colour c.
  void draw(const eng::AtlasGlyph& g, eng::Vec2 pen, Color4B c) {
    Quad q;
    float x0 = pen.x + g.box.minX(), x1 = pen.x + g.box.maxX();
    float y0 = pen.y + g.box.minY(), y1 = pen.y + g.box.maxY();
    // v0 goes with the bottom edge and v1 with the top, so v0 is the larger of the two when
    // texture rows count downwards.
    q.bl = {{x0, y0}, g.u0, g.v0, c};
    q.br = {{x1, y0}, g.u1, g.v0, c};
    q.tl = {{x0, y1}, g.u0, g.v1, c};
    q.tr = {{x1, y1}, g.u1, g.v1, c};
    renderer->drawQuads(g.texture, &q, 1, eng::BlendFunc::alphaPremultiplied());
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unique_ptr<eng::GlyphAtlas> atlas;
};

TEST_F(GlyphAtlasTest, GlyphsSitOnTheBaselineWithTheirOutlineAroundThem) {
  atlas = std::make_unique<eng::GlyphAtlas>(face, 12.0f);
  const eng::AtlasGlyph& plain = atlas->glyph(U'I');
  const eng::AtlasGlyph& outline = atlas->glyph(U'I', true);
  ASSERT_NE(plain.texture, 0u);
  EXPECT_NEAR(plain.box.minY(), 0, 1) << "I stands on the baseline";
  EXPECT_GT(plain.box.size.height, 40);
  EXPECT_NEAR(outline.box.minX(), plain.box.minX() - 12, 1.5);
  EXPECT_NEAR(outline.box.maxY(), plain.box.maxY() + 12, 1.5);
  EXPECT_EQ(atlas->glyph(U' ').texture, 0u) << "a space has no pixels";
  EXPECT_EQ(&atlas->glyph(U'I'), &plain) << "rasterised once";

  // One glyph pixel is one design point; the frame has 4 points a pixel.
  renderer->beginFrame();
  eng::Vec2 pen{200, 400};
  // The outline is drawn first so that the yellow glyph lies over it at the stem.
  draw(outline, pen, {0, 0, 255, 255});
  draw(plain, pen, {255, 255, 0, 255});
  renderer->endFrame();
  eng::Image frame = view->readPixels();
  float stemX = pen.x + plain.box.midX();
  float midY = pen.y + plain.box.midY();
  EXPECT_TRUE(tw::near(pixelAt(frame, {stemX, midY}), {255, 255, 0, 255}));
  EXPECT_TRUE(tw::near(pixelAt(frame, {pen.x + plain.box.minX() - 6, midY}), {0, 0, 255, 255}))
      << "the outline shows left of the stem";
  // 24 points is twice the outline's width of 12, so the background must show; the check above, at
  // 6, falls halfway into the outline.
  EXPECT_TRUE(tw::near(pixelAt(frame, {pen.x + plain.box.minX() - 24, midY}), {0, 0, 0, 255}));
  EXPECT_EQ(renderer->drawCalls(), 1u) << "glyph and outline share one page";
}

TEST_F(GlyphAtlasTest, ManyGlyphsFillFurtherPagesAndNoneOverlap) {
  atlas = std::make_unique<eng::GlyphAtlas>(face, 0.0f);
  std::vector<eng::AtlasGlyph> seen;
  for (char32_t c = 0x21; c < 0x21 + 400; ++c) seen.push_back(atlas->glyph(c));
  EXPECT_GE(atlas->pageCount(), 2u);
  EXPECT_EQ(atlas->glyph(U'A', true).texture, atlas->glyph(U'A').texture) << "no outline width: the plain glyph";
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const auto& a = seen[i];
      const auto& b = seen[j];
      if (!a.texture || a.texture != b.texture) continue;
      // One separating side is enough, and touching edges count as apart. As v0 is the lower edge,
      // a.v0 <= b.v1 means that a lies wholly above b on the page.
      bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v0 <= b.v1 || b.v0 <= a.v1;
      ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
    }
  }
}

TEST_F(GlyphAtlasTest, EveryFontSizeAndOutlineSharesTheRenderersPagesUntilTheLastFaceGoes) {
  auto small = eng::FontCache::instance().face(kFont, 20);
  auto large = eng::FontCache::instance().face(kFont, 48);
  ASSERT_TRUE(small && large);
  eng::GlyphAtlas* a = renderer->glyphAtlas(small, 0);
  eng::GlyphAtlas* b = renderer->glyphAtlas(large, 3);
  const eng::AtlasGlyph ga = a->glyph(U'A'), gb = b->glyph(U'B', true), gc = b->glyph(U'C');
  ASSERT_NE(ga.texture, 0u);
  EXPECT_EQ(gb.texture, ga.texture);
  EXPECT_EQ(gc.texture, ga.texture);
  EXPECT_EQ(a->pageCount(), 1u);
  renderer->beginFrame();
  draw(ga, {100, 100}, {255, 255, 255, 255});
  draw(gb, {300, 100}, {255, 0, 0, 255});
  draw(gc, {300, 100}, {255, 255, 0, 255});
  renderer->endFrame();
  EXPECT_EQ(renderer->drawCalls(), 1u) << "text of two sizes and an outline in one call";
  // With every face closed, the next atlas starts from an empty page.
  small.reset();
  large.reset();
  eng::FontCache::instance().removeUnusedFaces();
  auto again = eng::FontCache::instance().face(kFont, 30);
  eng::GlyphAtlas* c = renderer->glyphAtlas(again, 0);
  const eng::AtlasGlyph gd = c->glyph(U'D');
  EXPECT_EQ(c->pageCount(), 1u);
  EXPECT_EQ(gd.u0, 1.0f / eng::GlyphAtlas::kPageSize) << "placed at the page's start again";
}

}  // namespace
