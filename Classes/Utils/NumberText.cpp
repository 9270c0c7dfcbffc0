/*
 * Reads integers by hand with clamping, reads doubles through strtod_l with one shared C locale
 * object, and writes doubles with to_chars, which ignores the locale. Results are brought into the
 * 32-bit range before the final cast, because casting an out-of-range double to an integer is
 * undefined. The functions keep no other state and can be called in any order.
 */
#include "Utils/NumberText.h"

#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

locale_t cLocale() {
  static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

std::int32_t NumberText::toInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap is 2147483648, one past the maximum, so "-2147483648" still negates to the exact
    // minimum while the positive form is cut to 2147483647. Clamping at each digit keeps a long
    // digit string from overflowing 64 bits.
    if (value > kMax + 1) value = kMax + 1;  // past either end: stays clamped
  }
  if (negative) value = -value;
  if (value < kMin) return static_cast<std::int32_t>(kMin);
  if (value > kMax) return static_cast<std::int32_t>(kMax);
  return static_cast<std::int32_t>(value);
}

double NumberText::toDouble(const std::string& text) {
  locale_t loc = cLocale();
  if (!loc) return std::strtod(text.c_str(), nullptr);
  return strtod_l(text.c_str(), nullptr, loc);
}

std::int32_t NumberText::truncate(double value) {
  if (std::isnan(value)) return 0;
  double t = std::trunc(value);
  if (t <= static_cast<double>(kMin)) return static_cast<std::int32_t>(kMin);
  if (t >= static_cast<double>(kMax)) return static_cast<std::int32_t>(kMax);
  return static_cast<std::int32_t>(t);
}

std::string NumberText::fromInt(std::int32_t value) { return std::to_string(value); }

std::string NumberText::fromDouble(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 integer digits; with a sign, the point and six decimals that makes
  // 317 characters.
  char buf[400];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return "0.000000";
  return std::string(buf, result.ptr);
}

bool NumberText::isPlainCount(const std::string& text) {
  // 2147483647 has ten digits, so longer text is refused even when it is zero-padded, and the sum
  // below stays far inside 64 bits.
  if (text.empty() || text.size() > 10) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= kMax;
}
