/*
 * Gives each HostStatus its name as text; a value outside the enumeration reads as "?".
 */
#include "eng/host/host_types.h"

namespace eng {

const char* toString(HostStatus status) {
  switch (status) {
    case HostStatus::Ok:
      return "Ok";
    case HostStatus::NotFound:
      return "NotFound";
    case HostStatus::Threw:
      return "Threw";
    case HostStatus::BadCall:
      return "BadCall";
  }
  return "?";
}

}  // namespace eng
