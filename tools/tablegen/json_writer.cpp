/*
 * Builds JSON as plain text: values are converted when added, text() joins them into one object,
 * and jsonArrayOfLines joins finished elements without escaping them again.
 */
#include "json_writer.h"

#include <cstdio>

namespace tablegen {

// Members are appended without a search, so adding a key twice writes it twice.
JsonObjectLine& JsonObjectLine::add(std::string_view key, long value) {
  members_.emplace_back(std::string(key), std::to_string(value));
  return *this;
}

JsonObjectLine& JsonObjectLine::add(std::string_view key, std::string_view text) {
  members_.emplace_back(std::string(key), jsonQuote(text));
  return *this;
}

std::string JsonObjectLine::text() const {
  std::string out = "{";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) out += ", ";
    out += jsonQuote(members_[i].first);
    out += ": ";
    out += members_[i].second;
  }
  out += "}";
  return out;
}

std::string jsonQuote(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
          out += buffer;
        } else {
          out += ch;  // UTF-8 bytes pass through unchanged
        }
    }
  }
  out += "\"";
  return out;
}

std::string jsonArrayOfLines(const std::vector<std::string>& elements) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    out += "  ";
    out += elements[i];
    // The last element gets no comma, as JSON requires; an empty list leaves just the two
    // brackets.
    if (i + 1 < elements.size()) out += ",";
    out += "\n";
  }
  out += "]\n";
  return out;
}

}  // namespace tablegen
