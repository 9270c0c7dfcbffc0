/*
 * Checks two ways of turning numbers into display text: inserting thousands separators into a
 * digit string, and filling printf-style formats that come from data tables. The separator
 * function writes into a new array whose size the caller states and which the caller must free.
 * The format functions check each conversion against the values given and leave what they cannot
 * fill as written.
 */
#include "Utils/Macros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Utils/TableFormat.h"

namespace {

// The returned array belongs to the caller and is released with `delete[]`. The string is built
// from it before the pointer frees it.
std::string grouped(const char* digits) {
  std::unique_ptr<const char[]> text(util_add_comma_to_num(digits, 1024));
  return text.get();
}

TEST(AddCommaToNumTest, GroupsOfThreeCountedFromTheRight) {
  struct Case {
    const char* digits;
    const char* text;
  };
  // Grouping counts characters, and a minus sign is one of them: "-123" has four, so the comma
  // falls right after the sign.
  for (Case c : {Case{"", ""}, Case{"0", "0"}, Case{"7", "7"}, Case{"999", "999"}, Case{"1000", "1,000"},
                 Case{"123456", "123,456"}, Case{"1234567", "1,234,567"}, Case{"1234567890", "1,234,567,890"},
                 Case{"-1234", "-1,234"}, Case{"-123", "-,123"}})
    EXPECT_EQ(grouped(c.digits), c.text) << c.digits;
}

TEST(AddCommaToNumTest, TheArrayIsSizedByTheFormulaAndFillsIt) {
  // 7 digits: 7 + 7 / 3 + 1 = 10 bytes, all of them used (2 commas and the terminator).
  std::unique_ptr<const char[]> text(util_add_comma_to_num("1234567", 10));
  EXPECT_EQ(std::strlen(text.get()), 9u);
  // 10 + 10 / 3 + 1 = 14 bytes hold 13 characters and the terminator. With a digit count divisible
  // by three one byte stays spare: 6 digits ask for 9 and use 8.
  std::unique_ptr<const char[]> tight(util_add_comma_to_num("1234567890", 14));
  EXPECT_STREQ(tight.get(), "1,234,567,890");
}

TEST(AddCommaToNumDeathTest, ABufferBelowTheFormulaStopsTheProgram) {
  // Seven digits need 10 bytes, so 9 is the largest size refused. The pattern is a regular
  // expression, hence the escaped brackets and plus signs.
  EXPECT_DEATH(util_add_comma_to_num("1234567", 9), "buflen >= \\(len \\+ len/3 \\+1\\)");
}

TEST(TableFormatTest, OneIntegerConversionIsFilledAndAnythingElseIsShownAsItStands) {
  struct Case {
    const char* format;
    long long value;
    const char* text;
  };
  // The format is accepted or refused as a whole: two conversions, another type or a width of 9999
  // return it untouched. In an accepted format "%%" becomes a single percent sign.
  for (Case c : {Case{"Kills: %d", 12, "Kills: 12"}, Case{"enemy_001_%03d.png", 1, "enemy_001_001.png"},
                 Case{"%ld coins", 5, "5 coins"}, Case{"100%% of %i", 3, "100% of 3"}, Case{"%-4d|", 7, "7   |"},
                 Case{"no conversion", 1, "no conversion"}, Case{"%s", 1, "%s"}, Case{"%d and %d", 1, "%d and %d"},
                 Case{"%n", 1, "%n"}, Case{"%x", 255, "%x"}, Case{"%9999d", 1, "%9999d"}, Case{"tail %", 1, "tail %"},
                 Case{"", 1, ""}})
    EXPECT_EQ(TableFormat::withInt(c.format, c.value), c.text) << c.format;
}

TEST(TableFormatTest, TypedValuesFillTheirConversionsInOrderAndAnythingElseStaysAsWritten) {
  using Args = std::initializer_list<TableFormat::Arg>;
  struct Case {
    const char* format;
    Args args;
    const char* text;
  };
  const std::string name = "Ann";
  // `Args` only refers to its elements. Initializing this named array of aggregates directly keeps
  // them alive as long as the array; copying the cases into a container would not.
  const Case cases[] = {
      // The mission message: an integer and three texts.
      {"Stage %d: %s, %s and %s", {40LL, std::string("a"), std::string("b"), std::string("c")}, "Stage 40: a, b and c"},
      {"%s stage %d", {std::string("Gate"), 3LL}, "Gate stage 3"},
      {"Buy %s for %s?", {std::string("5,000"), std::string("$1")}, "Buy 5,000 for $1?"},
      {"[%5s|%-5s|%.2s]", {name, name, name}, "[  Ann|Ann  |An]"},
      {"%03d%%", {7LL}, "007%"},
      // A value of the other type is used up and its conversion stays: a text is never read as a number.
      {"%d stage %s", {std::string("x"), 5LL}, "%d stage %s"},
      {"%s then %d", {1LL, 2LL}, "%s then 2"},
      // No value left, other conversions, flags %s does not take, widths past 999 and a dangling '%'.
      {"%d and %d", {1LL}, "1 and %d"},
      {"%s", {}, "%s"},
      {"%n %x %f %p %d", {9LL}, "%n %x %f %p 9"},
      {"%+s %ls %lld", {4LL}, "%+s %ls 4"},
      {"%9999d %1000s", {1LL, name}, "%9999d %1000s"},
      {"ends with %", {1LL}, "ends with %"},
      {"ends with %-5", {1LL}, "ends with %-5"},
      {"", {1LL}, ""},
  };
  // Unlike `withInt`, each conversion is judged alone. An unsupported one uses up no value, so in
  // "%n %x %f %p %d" the 9 reaches "%d".
  for (const Case& c : cases) EXPECT_EQ(TableFormat::with(c.format, c.args), c.text) << c.format;
}

}  // namespace
