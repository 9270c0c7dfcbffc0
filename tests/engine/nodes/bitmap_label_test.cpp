/*
 * Checks label layout, font loading errors and text search against a tiny font whose metrics are
 * written out as text, so each expected size can be worked out by hand. The fixture puts the font
 * file into the test resources before each test, and labels then load it by path. Sizes come from
 * the advances, the kerning and the line height, and the log shows what the loader or the layout
 * complained about.
 */
#include "eng/bitmap_label.h"

#include <gtest/gtest.h>

#include <string>

#include "eng/bitmap_font.h"
#include "eng/scene.h"
#include "eng/testkit/node_search.h"
#include "support/engine_test.h"

namespace {

using eng::BitmapLabel;
using eng::Size;
using eng::TextHAlignment;

// Digits 0 to 2 (advances 10, 12, 14), a space of 5 and the pair "12" kerned by -3.
constexpr const char* kDigits =
    "info face=\"Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"digits page.png\"\n"
    "chars count=4\n"
    "char id=48   x=0  y=0 width=9  height=20 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=49   x=10 y=0 width=11 height=20 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=50   x=22 y=0 width=13 height=20 xoffset=0 yoffset=4 xadvance=14 page=0 chnl=15\n"
    "char id=32   x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=49 second=50 amount=-3\n";

class BitmapLabelTest : public tw::EngineTest {
 protected:
  // Writes the .fnt alone and not the page image it names: these tests need the metrics, not the
  // picture.
  void SetUp() override { env.writeResource("fonts/digits.fnt", kDigits); }
};

TEST_F(BitmapLabelTest, ContentSizeComesFromTheFontMetrics) {
  BitmapLabel* l = BitmapLabel::create("012", "fonts/digits.fnt");
  ASSERT_NE(l, nullptr);
  // The advances add up to 36 and the pair "12" takes 3 back, which gives 33. One line is 30 high.
  EXPECT_EQ(l->contentSize(), Size(10 + 12 + 14 - 3, 30));
  EXPECT_EQ(l->anchorPoint(), eng::Vec2(0.5f, 0.5f));
  l->setText("0\n1");
  // The wider line counts, 12 for "1" against 10 for "0", and two lines of 30 make 60.
  EXPECT_EQ(l->contentSize(), Size(12, 60));
  l->setText("");
  EXPECT_EQ(l->contentSize(), Size(0, 0));
  ASSERT_EQ(l->font()->pages().size(), 1u);
  // The page name is resolved against the font's folder, and its space must survive the parsing of
  // the quoted value.
  EXPECT_EQ(l->font()->pages()[0], env.resourceRoot() + "fonts/digits page.png");
  EXPECT_EQ(l->font()->base(), 24);
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(BitmapLabelTest, AWidthLimitWrapsAtSpacesAndAligns) {
  // "00" is 20 wide and "00 11" would be 20 + 5 + 24 = 49, over the limit of 30, so each pair gets
  // its own line.
  BitmapLabel* l = BitmapLabel::create("00 11 22", "fonts/digits.fnt", 30, TextHAlignment::Right);
  ASSERT_NE(l, nullptr);
  // The width is the limit itself, not the widest line, which is 28. Right alignment then starts
  // the lines at 10, 6 and 2.
  EXPECT_EQ(l->contentSize(), Size(30, 90));
  ASSERT_EQ(l->layout().lines.size(), 3u);
  const float widths[] = {20, 24, 28};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l->layout().lines[static_cast<std::size_t>(i)].width, widths[i]);
    EXPECT_EQ(l->layout().lines[static_cast<std::size_t>(i)].x, 30 - widths[i]);
  }
  l->setWidth(-1);  // automatic: one line
  EXPECT_EQ(l->contentSize(), Size(20 + 5 + 24 + 5 + 28, 30));
}

TEST_F(BitmapLabelTest, AMissingOrDamagedFontGivesNullAndOneLogLine) {
  EXPECT_EQ(BitmapLabel::create("1", "fonts/none.fnt"), nullptr);
  // The second attempt at the same missing font must fail quietly, so the log count below stays at
  // 1.
  EXPECT_EQ(BitmapLabel::create("2", "fonts/none.fnt"), nullptr);
  EXPECT_EQ(env.logCount("none.fnt"), 1);

  // In turn: no common line, an id that is not a number, no characters at all, and the tag of the
  // binary format. The last has no zero byte, so it passes whole as a C string.
  const std::pair<const char*, const char*> damaged[] = {
      {"fonts/no_common.fnt", "info size=10\nchar id=48 xadvance=5\n"},
      {"fonts/bad_char.fnt", "common lineHeight=10\nchar id=x xadvance=5\n"},
      {"fonts/no_chars.fnt", "common lineHeight=10 base=8\n"},
      {"fonts/binary.fnt", "BMF\3\1\2\3"},
  };
  for (const auto& [name, text] : damaged) {
    SCOPED_TRACE(name);
    env.writeResource(name, text);
    env.clearLog();
    EXPECT_EQ(BitmapLabel::create("0", name), nullptr);
    EXPECT_EQ(env.logLines().size(), 1u);
    EXPECT_EQ(env.logCount(name), 1);
  }
}

TEST_F(BitmapLabelTest, GlyphsTheFontLacksTakeNoRoomAndAreLogged) {
  BitmapLabel* l = BitmapLabel::create("0x1", "fonts/digits.fnt");
  ASSERT_NE(l, nullptr);
  // The "x" adds nothing: 10 + 12 = 22. It is logged by its code point, U+0078.
  EXPECT_EQ(l->contentSize().width, 22);
  EXPECT_EQ(env.logCount("U+0078"), 1);
}

TEST_F(BitmapLabelTest, TheTestKitFindsBitmapLabelsByText) {
  eng::Scene* scene = eng::Scene::create();
  BitmapLabel* l = BitmapLabel::create("12", "fonts/digits.fnt");
  scene->addChild(l);
  env.runScene(scene);
  EXPECT_EQ(eng::testkit::findLabelByText(scene, "12"), l);
  // The search must go by the current text, so the old one stops matching at once.
  l->setText("20");
  EXPECT_EQ(eng::testkit::findLabelByText(scene, "12"), nullptr);
  EXPECT_EQ(eng::testkit::findByLabelText(scene, "20").size(), 1u);
}

}  // namespace
