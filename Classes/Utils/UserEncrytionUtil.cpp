/*
 * Turns typed values into text for the key-value store and back. Writers end in one helper that
 * passes the text to the store, and the typed readers start from the string reader and parse what
 * it returns. No type is recorded with an entry, so a value can be read as another type: a stored
 * "true" read as an integer gives 0.
 */
#include "Utils/UserEncrytionUtil.h"

#include "Utils/NumberText.h"
#include "eng/key_value_store.h"

namespace {
void store(const char* key, const std::string& text) { eng::KeyValueStore::instance().set(key ? key : "", text); }
}  // namespace

// A null value is stored as empty text, which the typed readers treat like an absent entry.
void UserEncrytionUtil::_setStringForKey(const char* key, const char* value) { store(key, value ? value : ""); }

void UserEncrytionUtil::_setIntegerForKey(const char* key, int value) { store(key, NumberText::fromInt(value)); }

void UserEncrytionUtil::_setLongForKey(const char* key, std::int32_t value) { store(key, NumberText::fromInt(value)); }

void UserEncrytionUtil::_setDoubleForKey(const char* key, double value) { store(key, NumberText::fromDouble(value)); }

void UserEncrytionUtil::_setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

std::string UserEncrytionUtil::_getStringForKey(const char* key, const char* defaultValue) {
  return eng::KeyValueStore::instance().get(key ? key : "");
}

int UserEncrytionUtil::_getIntegerForKey(const char* key, int defaultValue) {
  std::string text = _getStringForKey(key, nullptr);
  return text.empty() ? defaultValue : NumberText::toInt(text);
}

std::int32_t UserEncrytionUtil::_getLongForKey(const char* key, std::int32_t defaultValue) {
  std::string text = _getStringForKey(key, nullptr);
  return text.empty() ? defaultValue : NumberText::toInt(text);
}

bool UserEncrytionUtil::_getBoolForKey(const char* key, bool defaultValue) {
  std::string text = _getStringForKey(key, nullptr);
  // The comparison is exact, so a stored "1" or "TRUE" reads as false, not as the default.
  return text.empty() ? defaultValue : text == "true";
}

int UserEncrytionUtil::_getDoubleForKey(const char* key, double defaultValue) {
  std::string text = _getStringForKey(key, nullptr);
  // The default is truncated too: 2.9 comes back as 2, whether it was stored or passed as the
  // default.
  return NumberText::truncate(text.empty() ? defaultValue : NumberText::toDouble(text));
}
