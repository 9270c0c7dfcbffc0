/*
 * Makes autoreleased texts from a string or a printf format, and parses numbers and truth values
 * from the stored string at each call.
 */
#include "eng/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

Text* Text::create(std::string value) {
  auto* t = new Text(std::move(value));
  t->autorelease();
  return t;
}

Text* Text::createWithFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // This pass only measures. It works on a copy because vsnprintf uses up the va_list that the
  // second pass needs.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return create(std::move(out));
}

int Text::intValue() const { return static_cast<int>(std::strtol(value_.c_str(), nullptr, 10)); }

double Text::doubleValue() const { return std::strtod(value_.c_str(), nullptr); }

bool Text::boolValue() const {
  if (value_.empty()) return false;
  // The comparison is exact, so "False" and "00" both count as true.
  return value_ != "0" && value_ != "false";
}

}  // namespace eng
