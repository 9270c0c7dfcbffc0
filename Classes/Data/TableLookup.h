// Read-only look-ups into the parsed JSON tables and records. They never throw and never add
// members: an index outside the array, a missing key, or a value of another type gives the default.
// The member and column readers log a present value of another type (once per name or column).
#pragma once

#include <json/value.h>

#include <string>

class TableLookup {
 public:
  TableLookup() = delete;

  // Element index of an array, or the null value.
  static const Json::Value& row(const Json::Value& table, int index);
  // Member key of an object, or the null value.
  static const Json::Value& member(const Json::Value& record, const char* key);
  // A number within the int range, truncated toward zero like the library's integer conversion;
  // any other value gives defaultValue.
  static int toInt(const Json::Value& value, int defaultValue);
  // A JSON string as it is; any other value gives defaultValue.
  static std::string toText(const Json::Value& value, const std::string& defaultValue);

  // Column of an array row read as an int.
  static int intAt(const Json::Value& row, int column, int defaultValue = 0);
  // Member of an object read as an int.
  static int intOf(const Json::Value& record, const char* key, int defaultValue = 0);
  // Member of an object read as a text.
  static std::string textOf(const Json::Value& record, const char* key, const std::string& defaultValue = {});
};
