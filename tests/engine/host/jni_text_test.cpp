/*
 * Checks the two text conversions against each other: valid text has to convert exactly in both
 * directions, and malformed text has to come out with U+FFFD in place of the bad parts.
 */
#include "eng/host/jni/jni_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JniTextTest, ConvertsUtf8AndUtf16BothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // The NUL row gives both strings a length of 3, since a literal without one would end at the
  // NUL.
  const Case cases[] = {
      {"ascii", "item5", u"item5"},
      {"empty", "", u""},
      {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes", "h\xC3\xA9", u"h\u00E9"},
      {"three bytes", "\xE6\x97\xA5", u"\u65E5"},
      {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(JniTextTest, BrokenInputBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // Each byte that fits no valid sequence gives its own U+FFFD: E6 97 lacks its third byte and
  // gives two.
  const Case cases[] = {
      {"lone continuation byte",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"truncated sequence", "a\xE6\x97", u"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
  }
  // EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(eng::utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(eng::utf16ToUtf8(std::u16string{u'\xDC00', u'a'}),
            "\xEF\xBF\xBD"
            "a");
}

}  // namespace
