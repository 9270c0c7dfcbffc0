/*
 * Checks how the clock becomes a stored stamp and how the time between two stamps is paid out as
 * hearts and plant growth. getLocalTime(true) stands for going to the background and stores the
 * stamp; getLocalTime(false) stands for coming back and applies the time away. Tests set the clock
 * through the now field and then look at both UserData and the key-value store.
 */
#include "Data/DeviceDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Data/UserData.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

// Sets the process time zone for one test and puts the previous one back.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // The text is copied because the pointer getenv() gives may no longer be valid after setenv().
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", tz, 1);
    // The C library may keep the old zone until tzset() reads TZ again.
    tzset();
  }
  ~TimeZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

class DeviceDateTest : public tw::EngineTest {
 protected:
  static std::string stored(const char* key) { return eng::KeyValueStore::instance().get(key); }
  std::time_t now = 1700000000;
  void useManualClock() {
    // The source captures the fixture, so a test moves the clock by assigning to now; the function
    // must not be called after the fixture is gone.
    DeviceDate::setTimeSource([this] { return now; });
  }
};

TEST_F(DeviceDateTest, StampIsUtcReadAsLocalTimeModuloTheWrap) {
  const std::time_t t = 1700000000;
  {
    TimeZone utc("UTC0");
    // The stamp keeps the last eight decimal digits, running from 0 to 99999999 and then starting
    // over.
    EXPECT_EQ(DeviceDate::makeStamp(t), t % 100000000);
    EXPECT_EQ(DeviceDate::makeStamp(1700000000 - 1700000000 % 100000000), 0);
    EXPECT_EQ(DeviceDate::makeStamp(1800000000 - 1), 99999999);
  }
  {
    TimeZone plusNine("KST-9");
    const std::time_t u = 1712345678;
    // In POSIX notation KST-9 is nine hours ahead of UTC, so the stamp is 12345678 - 32400 =
    // 12313278.
    EXPECT_EQ(DeviceDate::makeStamp(u), u % 100000000 - 9 * 3600);
    EXPECT_EQ(DeviceDate::makeStamp(u + 600) - DeviceDate::makeStamp(u), 600);
  }
}

TEST_F(DeviceDateTest, StampTextIsDecimal) {
  TimeZone utc("UTC0");
  useManualClock();
  now = 1700000000;
  eng::Text* stamp = DeviceDate::getInstance()->getLocalTime(false);
  EXPECT_EQ(stamp->str(), "0");
  now = 1712345678;
  EXPECT_EQ(DeviceDate::getInstance()->getLocalTime(false)->str(), "12345678");
  EXPECT_EQ(stored("USER_DATA_LASTPLAYTIME"), "");  // a check stores no stamp
}

TEST_F(DeviceDateTest, BackgroundSavesTheClocksAndForegroundAppliesTheTimeAway) {
  TimeZone plusNine("KST-9");
  eng::KeyValueStore::instance().set("USER_DATA_HEART", "2");
  eng::KeyValueStore::instance().set("USER_DATA_HEARTTIME", "250");
  eng::KeyValueStore::instance().set("USER_DATA_PLANT1SEED", "1");
  eng::KeyValueStore::instance().set("USER_DATA_PLANT1TIME", "3600");
  useManualClock();
  DeviceDate* date = DeviceDate::getInstance();

  now = 1700003000;
  const std::string left = date->getLocalTime(true)->str();
  EXPECT_EQ(left, std::to_string(DeviceDate::makeStamp(now)));
  EXPECT_EQ(stored("USER_DATA_LASTPLAYTIME"), left);
  EXPECT_EQ(UserData::getInstance()->getlastPlayTime()->str(), left);
  EXPECT_EQ(stored("USER_DATA_HEARTTIME"), "250");
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "3600");

  now += 1000;
  date->getLocalTime(false);
  // 1000 s away: one heart (1000 / 600), and the crop grew 1000 s.
  EXPECT_EQ(UserData::getInstance()->getheart(), 3);
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "2600");
  EXPECT_EQ(stored("USER_DATA_LASTPLAYTIME"), left);

  // The next background's stamp is what the next foreground measures from.
  date->getLocalTime(true);
  EXPECT_NE(stored("USER_DATA_LASTPLAYTIME"), left);
  now += 4000;
  date->getLocalTime(false);
  // 4000 / 600 gives six hearts, which on top of three would be nine; the refill stops at five.
  EXPECT_EQ(UserData::getInstance()->getheart(), 5);
  // The plant had 2600 s left and 4000 went by, so its time runs on to -1400. Those 1400 s past
  // ripeness are also taken from the 21600 it has before it dies, leaving 20200.
  EXPECT_EQ(stored("USER_DATA_PLANT1TIME"), "-1400");
  EXPECT_EQ(stored("USER_DATA_PLANT1DIETIME"), std::to_string(21600 - 1400));
}

TEST_F(DeviceDateTest, ClockSetBackOrNoStampAppliesNothing) {
  eng::KeyValueStore::instance().set("USER_DATA_HEART", "1");
  useManualClock();
  DeviceDate* date = DeviceDate::getInstance();
  now = 1700005000;
  date->getLocalTime(false);  // no last play time stored yet
  EXPECT_EQ(UserData::getInstance()->getheart(), 1);
  date->getLocalTime(true);
  // The difference is now -3600 s, which as hearts would be -6; a negative span must not take any
  // away.
  now -= 3600;
  date->getLocalTime(false);
  EXPECT_EQ(UserData::getInstance()->getheart(), 1);
}

}  // namespace
