// The game sent to the background and brought back, on a clock the test drives.
#pragma once

#include <ctime>

#include "Data/DeviceDate.h"
#include "eng/director.h"

namespace tw {

// The game goes to the background, `seconds` pass on the clock `now` (the device date's time
// source), and it comes back with a long first frame that measures the whole time away.
inline void awayFor(std::time_t& now, int seconds) {
  eng::Director& director = eng::Director::instance();
  DeviceDate::getInstance()->getLocalTime(true);
  director.stopAnimation();
  now += seconds;
  DeviceDate::getInstance()->getLocalTime(false);
  director.startAnimation();
  director.frame(static_cast<float>(seconds));
}

}  // namespace tw
