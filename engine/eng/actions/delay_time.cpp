/*
 * Waits by having a duration and no update of its own; clone() copies that duration.
 */
#include "eng/actions/delay_time.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }

bool DelayTime::init(float duration) {
  setDuration(duration);
  return true;
}

DelayTime* DelayTime::clone() const { return create(duration()); }

}  // namespace eng
