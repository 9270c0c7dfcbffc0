/*
 * Makes the flag through the createObject helper, passing its value on.
 */
#include "eng/boolean.h"

namespace eng {

Boolean* Boolean::create(bool value) { return createObject<Boolean>(value); }

}  // namespace eng
