#include "Data/DataGameSetup.h"

#include "eng/reset_hooks.h"

namespace {
DataGameSetup* s_instance = nullptr;
}  // namespace

DataGameSetup* DataGameSetup::sharedDataGameSetup() {
  if (!s_instance) {
    s_instance = new DataGameSetup();
    s_instance->init();
    eng::registerResetHook([] {
      if (s_instance) s_instance->release();
      s_instance = nullptr;
    });
  }
  return s_instance;
}

DataGameSetup::DataGameSetup() : STAGE_NUMBER(0), CURRENT_TURN(0), CURRENT_COMBO(0) {}

DataGameSetup::~DataGameSetup() = default;

bool DataGameSetup::init() {
  STAGE_NUMBER = 0;
  CURRENT_TURN = 0;
  CURRENT_COMBO = 0;
  return true;
}
