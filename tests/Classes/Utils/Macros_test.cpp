#include "Utils/Macros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Utils/TableFormat.h"

namespace {

std::string grouped(const char* digits) {
  std::unique_ptr<const char[]> text(util_add_comma_to_num(digits, 1024));
  return text.get();
}

TEST(AddCommaToNumTest, GroupsOfThreeCountedFromTheRight) {
  struct Case {
    const char* digits;
    const char* text;
  };
  for (Case c : {Case{"", ""}, Case{"0", "0"}, Case{"7", "7"}, Case{"999", "999"}, Case{"1000", "1,000"},
                 Case{"123456", "123,456"}, Case{"1234567", "1,234,567"}, Case{"1234567890", "1,234,567,890"},
                 Case{"-1234", "-1,234"}, Case{"-123", "-,123"}})
    EXPECT_EQ(grouped(c.digits), c.text) << c.digits;
}

TEST(AddCommaToNumTest, TheArrayIsSizedByTheFormulaAndFillsIt) {
  // 7 digits: 7 + 7 / 3 + 1 = 10 bytes, all of them used (2 commas and the terminator).
  std::unique_ptr<const char[]> text(util_add_comma_to_num("1234567", 10));
  EXPECT_EQ(std::strlen(text.get()), 9u);
  std::unique_ptr<const char[]> tight(util_add_comma_to_num("1234567890", 14));
  EXPECT_STREQ(tight.get(), "1,234,567,890");
}

TEST(AddCommaToNumDeathTest, ABufferBelowTheFormulaStopsTheProgram) {
  EXPECT_DEATH(util_add_comma_to_num("1234567", 9), "buflen >= \\(len \\+ len/3 \\+1\\)");
}

TEST(TableFormatTest, OneIntegerConversionIsFilledAndAnythingElseIsShownAsItStands) {
  struct Case {
    const char* format;
    long long value;
    const char* text;
  };
  for (Case c : {Case{"Kills: %d", 12, "Kills: 12"}, Case{"enemy_001_%03d.png", 1, "enemy_001_001.png"},
                 Case{"%ld coins", 5, "5 coins"}, Case{"100%% of %i", 3, "100% of 3"}, Case{"%-4d|", 7, "7   |"},
                 Case{"no conversion", 1, "no conversion"}, Case{"%s", 1, "%s"}, Case{"%d and %d", 1, "%d and %d"},
                 Case{"%n", 1, "%n"}, Case{"%x", 255, "%x"}, Case{"%9999d", 1, "%9999d"}, Case{"tail %", 1, "tail %"},
                 Case{"", 1, ""}})
    EXPECT_EQ(TableFormat::withInt(c.format, c.value), c.text) << c.format;
}

}  // namespace
