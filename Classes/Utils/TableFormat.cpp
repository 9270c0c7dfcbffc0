/*
 * Fills printf-style conversions in text that comes from data, so that a wrong format cannot make
 * a variadic call read a missing or mistyped argument. The general path splits a conversion into
 * its parts, checks them against the next value and formats integers and texts separately. The
 * single-integer path has its own scan and takes one integer conversion or gives the whole format
 * back. Both hand snprintf a description rebuilt with "lld", which matches the long long they
 * pass.
 */
#include "Utils/TableFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// Length of the conversion that starts at format[at] == '%' when it is an integer conversion this
// formatter accepts, else 0.
std::size_t intConversionLength(const std::string& format, std::size_t at) {
  std::size_t i = at + 1;
  while (i < format.size() && std::strchr("-+ 0#", format[i])) ++i;
  // At most three digits are taken, so in "%1234d" the 4 is left over, fails the letter test below
  // and makes the result 0.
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

// A conversion read from a format: its text from '%' to the conversion letter, the parts the
// formatter needs, and whether it is one the formatter fills.
struct Conversion {
  std::size_t length = 0;  // characters from the '%'; 0 when the format ends inside it
  std::string flags;
  // -1 means not written, which differs from a written 0: "%.0s" gives an empty text, "%s" the
  // whole one.
  int width = -1;
  int precision = -1;
  std::string lengthModifier;
  char letter = 0;
  bool tooWide = false;
};

// Reads up to three digits; more digits make the conversion one the formatter does not fill.
int readNumber(const std::string& format, std::size_t& i, bool& tooWide) {
  int value = 0, digits = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    // Digits after the third are consumed but not added, so "%1234d" is still measured as one
    // conversion and can be copied out whole, while value stops at 123 and cannot overflow.
    value = digits < 3 ? value * 10 + (format[i] - '0') : value;
    ++digits;
    ++i;
  }
  if (digits > 3) tooWide = true;
  return value;
}

// Splits any conversion, supported or not, so that the caller knows how much to copy when it
// cannot fill it. A leading 0 counts as a flag: "%05d" gives flags "0" and width 5. A point
// without digits gives precision 0, as in printf.
Conversion readConversion(const std::string& format, std::size_t at) {
  Conversion c;
  std::size_t i = at + 1;
  while (i < format.size() && std::strchr("-+ 0#", format[i])) c.flags += format[i++];
  if (i < format.size() && format[i] >= '0' && format[i] <= '9') c.width = readNumber(format, i, c.tooWide);
  if (i < format.size() && format[i] == '.') {
    ++i;
    c.precision = readNumber(format, i, c.tooWide);
  }
  while (i < format.size() && std::strchr("hlLqjzt", format[i])) c.lengthModifier += format[i++];
  if (i >= format.size()) return c;
  c.letter = format[i];
  c.length = i + 1 - at;
  return c;
}

bool isIntConversion(const Conversion& c) {
  const bool lengthOk =
      c.lengthModifier.empty() || c.lengthModifier == "h" || c.lengthModifier == "l" || c.lengthModifier == "ll";
  return (c.letter == 'd' || c.letter == 'i') && lengthOk && !c.tooWide;
}

bool isTextConversion(const Conversion& c) {
  return c.letter == 's' && c.lengthModifier.empty() && c.flags.find_first_not_of('-') == std::string::npos &&
         !c.tooWide;
}

std::string formatInt(const Conversion& c, long long value) {
  std::string desc = "%" + c.flags;
  if (c.width >= 0) desc += std::to_string(c.width);
  if (c.precision >= 0) desc += "." + std::to_string(c.precision);
  desc += "lld";
  // The longest number is 999 digits from the precision plus a sign, so it fits with room to
  // spare.
  char number[1100];  // width and precision are at most 999
  std::snprintf(number, sizeof number, desc.c_str(), value);
  return number;
}

// Cuts to the precision first and pads to the width afterwards, both counted in bytes. Flags can
// hold nothing but '-' here, so their presence alone selects left alignment: "%-5.2s" with "abc"
// gives "ab" and three spaces.
std::string formatText(const Conversion& c, const std::string& value) {
  std::string text = c.precision >= 0 ? value.substr(0, static_cast<std::size_t>(c.precision)) : value;
  if (c.width > 0 && text.size() < static_cast<std::size_t>(c.width)) {
    const std::string pad(static_cast<std::size_t>(c.width) - text.size(), ' ');
    text = c.flags.empty() ? pad + text : text + pad;
  }
  return text;
}

}  // namespace

std::string TableFormat::with(const std::string& format, std::initializer_list<Arg> args) {
  std::string out;
  const Arg* next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    const Conversion c = readConversion(format, i);
    if (c.length == 0) {  // the format ends inside the conversion
      out += format.substr(i);
      break;
    }
    const std::string asWritten = format.substr(i, c.length);
    // Stops on the conversion letter; the loop's own ++i then steps past it.
    i += c.length - 1;
    const bool wantsInt = isIntConversion(c), wantsText = isTextConversion(c);
    if ((!wantsInt && !wantsText) || next == args.end()) {
      out += asWritten;
      continue;
    }
    // The value is taken before its type is checked, which keeps later values in step with their
    // conversions: "%d-%s" with the texts "a" and "b" gives "%d-b".
    const Arg& value = *next++;
    if (wantsInt && std::holds_alternative<long long>(value))
      out += formatInt(c, std::get<long long>(value));
    else if (wantsText && std::holds_alternative<std::string>(value))
      out += formatText(c, std::get<std::string>(value));
    else
      out += asWritten;
  }
  return out;
}

std::string TableFormat::withInt(const std::string& format, long long value) {
  std::size_t convAt = std::string::npos, convLen = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    const std::size_t len = intConversionLength(format, i);
    // A second conversion or an unsupported one gives up on the whole format, and any "%%" in it
    // then stays doubled.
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
  // Copies the text around the conversion with each "%%" reduced to one '%'. The scan above has
  // already established that no other '%' occurs in these parts.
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
