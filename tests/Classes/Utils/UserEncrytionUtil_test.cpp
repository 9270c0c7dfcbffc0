/*
 * Checks typed settings that are kept as text in a key-value store. Setters turn a value into its
 * text form, and getters parse that text again or fall back to a default. The tests look at the
 * raw store to fix the written form, and write raw strings to see how odd texts are read.
 */
#include "Utils/UserEncrytionUtil.h"

#include <gtest/gtest.h>

#include <clocale>

#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

class UserEncrytionUtilTest : public tw::EngineTest {
 protected:
  // Reads the store directly, past the typed getters, so a mistake made alike in writing and
  // reading cannot hide.
  static std::string stored(const char* key) { return eng::KeyValueStore::instance().get(key); }
  using U = UserEncrytionUtil;
};

TEST_F(UserEncrytionUtilTest, WritesTheTextFormOfEachType) {
  U::_setIntegerForKey("i", -5);
  U::_setLongForKey("l", 2147483647);
  U::_setDoubleForKey("d", 2.75);
  U::_setBoolForKey("t", true);
  U::_setBoolForKey("f", false);
  U::_setStringForKey("s", "plain text");
  EXPECT_EQ(stored("i"), "-5");
  EXPECT_EQ(stored("l"), "2147483647");
  // Doubles are written with six decimals.
  EXPECT_EQ(stored("d"), "2.750000");
  EXPECT_EQ(stored("t"), "true");
  EXPECT_EQ(stored("f"), "false");
  EXPECT_EQ(stored("s"), "plain text");
  EXPECT_EQ(U::_getIntegerForKey("i", 0), -5);
  EXPECT_EQ(U::_getLongForKey("l", 0), 2147483647);
}

TEST_F(UserEncrytionUtilTest, AbsentOrEmptyTextGivesTheDefault) {
  U::_setStringForKey("empty", "");
  for (const char* key : {"absent", "empty"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(U::_getIntegerForKey(key, 7), 7);
    EXPECT_EQ(U::_getLongForKey(key, -3), -3);
    EXPECT_TRUE(U::_getBoolForKey(key, true));
    EXPECT_FALSE(U::_getBoolForKey(key, false));
    // The double getter's results are whole numbers, cut toward zero: 9.9 gives 9 and -9.9 gives
    // -9.
    EXPECT_EQ(U::_getDoubleForKey(key, 9.9), 9);
    EXPECT_EQ(U::_getDoubleForKey(key, -9.9), -9);
    // The string getter differs from the others: it gives an empty string here and not the default
    // passed in.
    EXPECT_EQ(U::_getStringForKey(key, "null"), "");
  }
}

TEST_F(UserEncrytionUtilTest, ReadsTextsAsTheCConversionsDo) {
  struct Case {
    const char* text;
    int asInt;
    bool asBool;
    int asDouble;
  };
  const Case cases[] = {
      {"12abc", 12, false, 12},
      {"  -7", -7, false, -7},
      {"+3", 3, false, 3},
      {"abc", 0, false, 0},
      {"true", 0, true, 0},
      {"TRUE", 0, false, 0},
      {"1", 1, false, 1},
      {"2.75", 2, false, 2},
      {"-2.75", -2, false, -2},
      {"99999999999", 2147483647, false, 2147483647},
      {"-99999999999", -2147483647 - 1, false, -2147483647 - 1},
      {"1e3", 1, false, 1000},
  };
  // The default of 42 must not appear: text that is present but not numeric, such as "abc", reads
  // as 0. Out-of-range numbers stop at the 32-bit limits, also for the long getter. Only the exact
  // text "true" is true, and "1e3" is 1 as an integer but 1000 as a double.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    U::_setStringForKey("k", c.text);
    EXPECT_EQ(U::_getIntegerForKey("k", 42), c.asInt);
    EXPECT_EQ(U::_getLongForKey("k", 42), c.asInt);
    EXPECT_EQ(U::_getBoolForKey("k", true), c.asBool);
    EXPECT_EQ(U::_getDoubleForKey("k", 42), c.asDouble);
  }
}

TEST_F(UserEncrytionUtilTest, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma must change neither the stored text nor its reading.
  bool comma = false;
  // `setlocale` returns null for a locale that is not installed and then changes nothing, so the
  // loop stops at the first one available.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = true;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  U::_setDoubleForKey("d", 2.75);
  U::_setStringForKey("e", "3.5");
  const std::string text = stored("d");
  const int read = U::_getDoubleForKey("e", 0);
  // The locale belongs to the whole process, so it is put back before the checks; the results were
  // taken while the comma locale was active.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(text, "2.750000");
  EXPECT_EQ(read, 3);
}

}  // namespace
