// Apple XML property lists (sprite sheets, particle definitions), read into a value tree.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct PlistEntry;

// One value of a property list: a dictionary, an array, a string, a number or a boolean.
struct PlistValue {
  enum class Type { Dict, Array, String, Integer, Real, Bool, Date, Data };
  Type type = Type::String;
  // Text of strings, dates and data; the literal of numbers.
  std::string text;
  double number = 0;
  bool boolean = false;
  std::vector<PlistValue> items;  // arrays
  std::vector<PlistEntry> dict;   // dictionaries, in file order

  bool isDict() const { return type == Type::Dict; }
  bool isString() const { return type == Type::String; }
  bool isNumber() const { return type == Type::Integer || type == Type::Real; }
  // Member of a dictionary by key, or null (also when this is no dictionary).
  const PlistValue* find(const std::string& key) const;
  // Number of integers and reals; strings holding a number are read too; else fallback.
  double asNumber(double fallback = 0) const;
  // <true/>, <false/>, a non-zero number or the text "true".
  bool asBool() const;
};

// One member of a dictionary: its key and its value.
struct PlistEntry {
  std::string first;
  PlistValue second;
};

// Parses an XML property list (the value inside <plist>). On failure returns nothing and puts a
// short reason into *error.
std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error = nullptr);

// Geometry texts of sprite sheets: "{x,y}", "{w,h}" and "{{x,y},{w,h}}". False on a malformed text.
bool parsePlistPoint(const std::string& text, float* x, float* y);
bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h);

}  // namespace eng
