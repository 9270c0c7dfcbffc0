/*
 * Escapes text byte by byte for three places in a request: the inside of a JSON string, a form
 * value and a part of an address. Every method builds a new string, and the form and address
 * versions share the helper that writes a percent escape. None of them looks for earlier escaping,
 * so a value should pass through just once: a second formValue turns "%26" into "%2526".
 */
#include "Network/RequestText.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// High four bits first: '&' is 0x26, which gives "%26".
void appendPercent(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string RequestText::jsonEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Read as unsigned: a UTF-8 byte such as 0xE9 would be negative as a signed char, pass the test
  // below 0x20 and index kHex out of range.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string RequestText::formValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '%' || c == '&' || c == '+')
      appendPercent(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string RequestText::addressPart(const std::string& text) {
  // A part that is a dot segment would be taken out of the path on the way; written as escapes
  // it stays a name.
  if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved)
      out += static_cast<char>(c);
    else
      appendPercent(out, c);
  }
  return out;
}
