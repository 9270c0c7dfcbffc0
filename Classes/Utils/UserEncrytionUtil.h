// Typed values over the engine's key-value store; every value is kept as text.
#pragma once

#include <cstdint>
#include <string>

// Static functions only. Writers store the text form ("%d", "%ld" of a 32-bit long, "%f" in the C
// locale, "true"/"false", or the text itself) and the store makes it durable before returning.
// Readers give their default for an absent or empty entry.
class UserEncrytionUtil {
 public:
  UserEncrytionUtil() = delete;

  // Stores value as it is.
  static void _setStringForKey(const char* key, const char* value);
  // Stores "%d".
  static void _setIntegerForKey(const char* key, int value);
  // Stores "%ld" of the 32-bit long.
  static void _setLongForKey(const char* key, std::int32_t value);
  // Stores "%f" (six decimals).
  static void _setDoubleForKey(const char* key, double value);
  // Stores "true" or "false".
  static void _setBoolForKey(const char* key, bool value);

  // The stored text; the empty text when absent, whatever defaultValue says.
  static std::string _getStringForKey(const char* key, const char* defaultValue);
  // Leading decimal integer of the stored text (atoi); defaultValue when absent or empty.
  static int _getIntegerForKey(const char* key, int defaultValue);
  // The same for a 32-bit long (atol).
  static std::int32_t _getLongForKey(const char* key, std::int32_t defaultValue);
  // True exactly when the stored text is "true"; defaultValue when absent or empty.
  static bool _getBoolForKey(const char* key, bool defaultValue);
  // The stored number (strtod) truncated toward zero; the default truncated when absent or empty.
  static int _getDoubleForKey(const char* key, double defaultValue);
};
