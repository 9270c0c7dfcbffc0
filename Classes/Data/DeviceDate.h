// The device time stamp that the heart clock and the farm measure the time away with.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "eng/text.h"

// A stamp is the current UTC calendar time read back as if it were local time, in seconds, modulo
// 100000000, as decimal text. Only the difference of two stamps of one device means anything.
class DeviceDate {
 public:
  // The one instance, made on the first call.
  static DeviceDate* getInstance();
  // Replaces the clock stamps are taken from (seconds since the epoch); empty restores the C clock.
  static void setTimeSource(std::function<std::time_t()> source);
  // Seconds since the epoch now, from that clock.
  static std::time_t now();
  // The stamp of calendar time t (the C remainder of mktime(gmtime(t)) by 100000000; -1 when the
  // conversion fails).
  static std::int32_t makeStamp(std::time_t t);

  DeviceDate();

  // Takes a stamp now; save: the clocks and the stamp are saved, else the time away is applied.
  // Returns the stamp (autoreleased, valid until the end of the frame).
  eng::Text* getLocalTime(bool save);
  // Saves the heart clock, the farm, and the stamp as the last play time.
  void SaveLastTime(const char* stamp);
  // Hands the stamp to the heart clock and then the farm, which apply the time since the last play time.
  void CheckTermTime(const char* stamp);
};
