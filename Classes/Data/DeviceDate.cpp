/*
 * Turns the clock into a time stamp and passes it on, so that the heart clock and the farm can
 * work out the time away. getLocalTime either saves both with the stamp as the last play time or
 * has both apply the time since then. The shared instance and a replaced clock are dropped
 * together at a reset.
 */
#include "Data/DeviceDate.h"

#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "eng/reset_hooks.h"

namespace {
DeviceDate* s_deviceDate = nullptr;
std::function<std::time_t()> s_timeSource;

// Stamps wrap every 100000000 seconds (about 3.17 years).
constexpr std::int64_t kStampModulus = 100000000;
}  // namespace

DeviceDate* DeviceDate::getInstance() {
  if (!s_deviceDate) {
    s_deviceDate = new DeviceDate();
    eng::registerResetHookOnce(&s_deviceDate, [] {
      delete std::exchange(s_deviceDate, nullptr);
      s_timeSource = nullptr;
    });
  }
  return s_deviceDate;
}

void DeviceDate::setTimeSource(std::function<std::time_t()> source) { s_timeSource = std::move(source); }

std::time_t DeviceDate::now() { return s_timeSource ? s_timeSource() : std::time(nullptr); }

std::int32_t DeviceDate::makeStamp(std::time_t t) {
  std::tm fields{};
  if (!gmtime_r(&t, &fields)) return -1;
  // gmtime_r gives UTC fields and mktime takes them for local time, so the result shifts by the
  // zone: t = 1712345678 gives 12345678 on a device set to UTC and 12313278 on one nine hours
  // ahead.
  const std::time_t local = std::mktime(&fields);
  if (local == static_cast<std::time_t>(-1)) return -1;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(local) % kStampModulus);
}

DeviceDate::DeviceDate() = default;

eng::Text* DeviceDate::getLocalTime(bool save) {
  eng::Text* stamp = eng::Text::createWithFormat("%ld", static_cast<long>(makeStamp(now())));
  if (save)
    SaveLastTime(stamp->c_str());
  else
    CheckTermTime(stamp->c_str());
  return stamp;
}

void DeviceDate::SaveLastTime(const char* stamp) {
  ManagerHeart::sharedManagerHeart()->saveLastTime();
  ManagerPlant::sharedManagerPlant()->saveLastTime();
  UserData::getInstance()->setlastPlayTime(eng::Text::create(stamp ? stamp : ""));
}

void DeviceDate::CheckTermTime(const char* stamp) {
  eng::Text* text = eng::Text::create(stamp ? stamp : "");
  ManagerHeart::sharedManagerHeart()->checkTermHeart(text);
  ManagerPlant::sharedManagerPlant()->checkTermPlant(text);
}
