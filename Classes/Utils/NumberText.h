// Number <-> text conversions of the stored values, always in the C numeric locale and with the
// 32-bit integer range of the device the stored texts come from.
#pragma once

#include <cstdint>
#include <string>

class NumberText {
 public:
  // Leading decimal integer of text as C atoi reads it (spaces, sign, digits); 0 without digits.
  // Values beyond the 32-bit range clamp to its ends.
  static std::int32_t toInt(const std::string& text);
  // Text read as C strtod reads it in the C locale; 0 when it does not start with a number.
  static double toDouble(const std::string& text);
  // Double truncated toward zero to a 32-bit integer; NaN gives 0, out-of-range values clamp.
  static std::int32_t truncate(double value);
  // printf "%d".
  static std::string fromInt(std::int32_t value);
  // printf "%f" in the C locale: fixed point, six decimals.
  static std::string fromDouble(double value);
  // True when text is one or more ASCII digits and nothing else, within the 32-bit range.
  static bool isPlainCount(const std::string& text);
};
