#include "Data/UserData.h"

#include "eng/reset_hooks.h"

namespace {
UserData* m_spUserData = nullptr;
}  // namespace

UserData* UserData::getInstance() {
  if (!m_spUserData) {
    m_spUserData = new UserData();
    eng::registerResetHook([] {
      if (m_spUserData) m_spUserData->release();
      m_spUserData = nullptr;
    });
  }
  return m_spUserData;
}

UserData::UserData() : gamemode(0), isSettingSoundEffect(true) {}

UserData::~UserData() = default;
