/*
 * Keeps one shared set of counters, which a reset puts back to zero.
 */
#include "Data/Globaldata.h"

#include "eng/reset_hooks.h"

Globaldata* Globaldata::getInstance() {
  static Globaldata record;
  eng::registerResetHookOnce(&record, [] { record = Globaldata(); });
  return &record;
}

Globaldata::Globaldata() : value1(0), value2(0), value3(0) {}
