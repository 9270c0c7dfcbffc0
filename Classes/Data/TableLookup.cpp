/*
 * Reads JSON tables through two steps: row and member find a value or fall back to one shared null
 * value, and the int and text readers then convert it or return the caller's default. The readers
 * that know a column or key also report a present value they had to replace, while toInt and
 * toText stay silent.
 */
#include "Data/TableLookup.h"

#include <climits>
#include <set>

#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {
// The value is static because callers get a reference to it, which has to outlive the call.
const Json::Value& nullValue() {
  static const Json::Value value;
  return value;
}

const char* typeName(const Json::Value& value) {
  switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      return "a number";
    case Json::stringValue:
      return "a text";
    case Json::booleanValue:
      return "a boolean";
    case Json::arrayValue:
      return "an array";
    case Json::objectValue:
      return "an object";
    default:
      return "null";
  }
}

// A present value that a reader cannot take (a damaged table): one log line per member name or
// column until the next reset, so that a value read every frame does not flood the log. Absent
// and null values are not reported: they stand for "none".
void reportMistyped(const std::string& where, const Json::Value& value, const char* wanted, const std::string& used) {
  if (value.isNull()) return;
  static std::set<std::string>* reported = nullptr;
  if (!reported) {
    reported = new std::set<std::string>();
    eng::deleteAtReset(reported);
  }
  // The set holds only the column or key name, so one report for "column 3" also silences column 3
  // of other tables.
  if (!reported->insert(where).second) return;
  eng::log("TableLookup: %s holds %s, not %s; read as %s", where.c_str(), typeName(value), wanted, used.c_str());
}

bool isTableInt(const Json::Value& value) {
  if (value.isInt()) return true;
  if (!value.isDouble()) return false;
  const double d = value.asDouble();
  // The bounds are open and one beyond the int range, because the cast truncates: 2147483647.9
  // passes and becomes 2147483647, while 2147483648.0 is refused. NaN fails both comparisons.
  return d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0;
}

int checkedInt(const Json::Value& value, int defaultValue, const std::string& where) {
  if (isTableInt(value)) return TableLookup::toInt(value, defaultValue);
  const char* wanted = value.isNumeric() ? "a number within the int range" : "a number";
  reportMistyped(where, value, wanted, std::to_string(defaultValue));
  return defaultValue;
}
}  // namespace

const Json::Value& TableLookup::row(const Json::Value& table, int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (!table.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= table.size()) return nullValue();
  return table[static_cast<Json::ArrayIndex>(index)];
}

const Json::Value& TableLookup::member(const Json::Value& record, const char* key) {
  if (!record.isObject() || !key) return nullValue();
  // find leaves the object unchanged when the key is absent, and it may only be asked of an
  // object, hence the test above.
  const Json::Value* found = record.find(key, key + std::char_traits<char>::length(key));
  return found ? *found : nullValue();
}

int TableLookup::toInt(const Json::Value& value, int defaultValue) {
  if (value.isInt()) return value.asInt();
  if (isTableInt(value)) return static_cast<int>(value.asDouble());
  return defaultValue;
}

std::string TableLookup::toText(const Json::Value& value, const std::string& defaultValue) {
  return value.isString() ? value.asString() : defaultValue;
}

int TableLookup::intAt(const Json::Value& row, int column, int defaultValue) {
  return checkedInt(TableLookup::row(row, column), defaultValue, "column " + std::to_string(column));
}

int TableLookup::intOf(const Json::Value& record, const char* key, int defaultValue) {
  return checkedInt(member(record, key), defaultValue, std::string("\"") + key + "\"");
}

std::string TableLookup::textOf(const Json::Value& record, const char* key, const std::string& defaultValue) {
  const Json::Value& value = member(record, key);
  if (value.isString()) return value.asString();
  reportMistyped(std::string("\"") + key + "\"", value, "a text", "\"" + defaultValue + "\"");
  return defaultValue;
}
