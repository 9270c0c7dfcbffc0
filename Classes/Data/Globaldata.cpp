#include "Data/Globaldata.h"

#include "eng/reset_hooks.h"

Globaldata* Globaldata::getInstance() {
  static Globaldata record;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::registerResetHook([] {
      record = Globaldata();
      hooked = false;
    });
  }
  return &record;
}

Globaldata::Globaldata() : value1(0), value2(0), value3(0) {}
