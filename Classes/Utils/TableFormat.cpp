#include "Utils/TableFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// Length of the conversion that starts at format[at] == '%' when it is an integer conversion this
// formatter accepts, else 0.
std::size_t intConversionLength(const std::string& format, std::size_t at) {
  std::size_t i = at + 1;
  while (i < format.size() && std::strchr("-+ 0#", format[i])) ++i;
  std::size_t digits = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 3) ++i, ++digits;
  if (i < format.size() && format[i] == '.') {
    ++i;
    digits = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 3) ++i, ++digits;
  }
  if (i < format.size() && format[i] == 'h') ++i;
  if (i < format.size() && format[i] == 'l') ++i;
  if (i < format.size() && format[i] == 'l') ++i;
  if (i < format.size() && (format[i] == 'd' || format[i] == 'i')) return i + 1 - at;
  return 0;
}

}  // namespace

std::string TableFormat::withInt(const std::string& format, long long value) {
  std::size_t convAt = std::string::npos, convLen = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    const std::size_t len = intConversionLength(format, i);
    if (len == 0 || convAt != std::string::npos) return format;
    convAt = i;
    convLen = len;
    i += len - 1;
  }
  if (convAt == std::string::npos) return format;

  // The conversion is rebuilt with "ll" so that the value's width always matches it.
  std::string desc = format.substr(convAt, convLen - 1);
  while (!desc.empty() && (desc.back() == 'h' || desc.back() == 'l')) desc.pop_back();
  desc += "lld";
  char number[1100];  // width and precision are at most 999
  std::snprintf(number, sizeof number, desc.c_str(), value);

  std::string out;
  auto literal = [&out](const std::string& part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      out += part[i];
      if (part[i] == '%' && i + 1 < part.size() && part[i + 1] == '%') ++i;
    }
  };
  literal(format.substr(0, convAt));
  out += number;
  literal(format.substr(convAt + convLen));
  return out;
}
