#include "Data/TableLookup.h"

#include <climits>

namespace {
const Json::Value& nullValue() {
  static const Json::Value value;
  return value;
}
}  // namespace

const Json::Value& TableLookup::row(const Json::Value& table, int index) {
  if (!table.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= table.size()) return nullValue();
  return table[static_cast<Json::ArrayIndex>(index)];
}

const Json::Value& TableLookup::member(const Json::Value& record, const char* key) {
  if (!record.isObject() || !key) return nullValue();
  const Json::Value* found = record.find(key, key + std::char_traits<char>::length(key));
  return found ? *found : nullValue();
}

int TableLookup::toInt(const Json::Value& value, int defaultValue) {
  if (value.isInt()) return value.asInt();
  if (value.isDouble()) {
    double d = value.asDouble();
    if (d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0) return static_cast<int>(d);
  }
  return defaultValue;
}

std::string TableLookup::toText(const Json::Value& value, const std::string& defaultValue) {
  return value.isString() ? value.asString() : defaultValue;
}

int TableLookup::intAt(const Json::Value& row, int column, int defaultValue) {
  return toInt(TableLookup::row(row, column), defaultValue);
}

int TableLookup::intOf(const Json::Value& record, const char* key, int defaultValue) {
  return toInt(member(record, key), defaultValue);
}

std::string TableLookup::textOf(const Json::Value& record, const char* key, const std::string& defaultValue) {
  return toText(member(record, key), defaultValue);
}
