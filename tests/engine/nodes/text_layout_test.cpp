/*
 * Checks line breaking, line widths and UTF-8 decoding without any font. Fixed metrics make each
 * expected width a sum done by hand: seven glyphs are 70 wide. Layouts are turned back into one
 * string per line and compared with a table of cases.
 */
#include "eng/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::decodeUtf8;
using eng::layoutText;

// Every glyph 10 wide, "AV" kerned by -4, lines 20 apart.
class FixedMetrics : public eng::TextMetrics {
 public:
  float advance(char32_t) const override { return 10; }
  float kerning(char32_t l, char32_t r) const override { return l == U'A' && r == U'V' ? -4 : 0; }
  float lineHeight() const override { return 20; }
};

// The space at a break stays at the end of its line, while newline characters appear in no line.
std::vector<std::u32string> lineTexts(const eng::TextLayout& layout) {
  std::vector<std::u32string> out;
  for (const eng::LaidLine& line : layout.lines) {
    std::u32string s;
    for (const eng::LaidGlyph& g : line.glyphs) s.push_back(g.codepoint);
    out.push_back(s);
  }
  return out;
}

TEST(TextLayoutTest, BreaksLinesGreedilyAtSpacesThenBetweenLetters) {
  struct Case {
    const char* name;
    std::u32string text;
    float maxWidth;
    std::vector<std::u32string> lines;
  };
  // A limit of 0 means none. At 35, "abc" takes 30 and its space is not counted, but "def" would
  // reach 70 and moves down. A limit below one glyph still places one glyph a line, so the layout
  // always advances.
  const Case cases[] = {
      {"no limit", U"abc def", 0, {U"abc def"}},
      {"fits", U"abc def", 70, {U"abc def"}},
      {"at the space", U"abc def", 35, {U"abc ", U"def"}},
      {"two spaces", U"ab  cd", 30, {U"ab  ", U"cd"}},
      {"long word", U"abcdefgh", 35, {U"abc", U"def", U"gh"}},
      {"long word after a short one", U"ab cdefgh", 30, {U"ab ", U"cde", U"fgh"}},
      {"newlines", U"ab\ncd\n", 0, {U"ab", U"cd", U""}},
      {"windows newline", U"ab\r\ncd", 0, {U"ab", U"cd"}},
      {"ideographs break anywhere", U"日本語テキスト", 25, {U"日本", U"語テ", U"キス", U"ト"}},
      {"one letter wider than the limit", U"abc", 5, {U"a", U"b", U"c"}},
  };
  FixedMetrics m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::TextLayout layout = layoutText(c.text, m, c.maxWidth);
    EXPECT_EQ(lineTexts(layout), c.lines);
    EXPECT_EQ(layout.textSize.height, 20.0f * static_cast<float>(c.lines.size()));
  }
}

TEST(TextLayoutTest, WidthsLeaveOutTrailingSpacesAndCountKerning) {
  FixedMetrics m;
  eng::TextLayout layout = layoutText(U"AV  \nab", m, 0);
  ASSERT_EQ(layout.lines.size(), 2u);
  // V starts at 10 - 4 = 6 and ends at 16; the two spaces after it would add 20 but are not
  // counted. The second line, 20 wide, therefore sets the text's width.
  EXPECT_EQ(layout.lines[0].width, 16);
  EXPECT_EQ(layout.lines[0].glyphs[1].x, 6);
  EXPECT_EQ(layout.lines[1].width, 20);
  EXPECT_EQ(layout.textSize, eng::Size(20, 40));
  EXPECT_TRUE(layoutText(U"", m, 0).lines.empty());
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes) {
  // Sequences of one, two, three and four bytes, in that order.
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(decodeUtf8("\xEB\xA1\x9C\xEB\x94\xA9"), U"로딩");
  // Each rejected byte becomes one replacement character and decoding resumes at the next byte,
  // which is why the "z" survives here and the three surrogate bytes below give three.
  EXPECT_EQ(decodeUtf8("a\xFFz"), U"a\uFFFDz");                  // invalid lead byte
  EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong '/'
  EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
  EXPECT_EQ(decodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");            // cut short
}

}  // namespace
