// Minimal JSON text builder with a fixed key order, so that the shipped tables diff line by line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablegen {

// One JSON object written on a single line, members in the order they were added.
class JsonObjectLine {
 public:
  // Adds an integer member.
  JsonObjectLine& add(std::string_view key, long value);
  // Adds a text member (escaped as JSON).
  JsonObjectLine& add(std::string_view key, std::string_view text);
  // The object as JSON text, without a line break.
  std::string text() const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// Quotes and escapes a UTF-8 text as a JSON string.
std::string jsonQuote(std::string_view text);

// Writes a JSON array whose elements are the given JSON texts, one element per line.
std::string jsonArrayOfLines(const std::vector<std::string>& elements);

}  // namespace tablegen
