/*
 * Turns property list XML into a tree of PlistValue by recursive descent over pugixml nodes, and
 * reads number lists out of geometry texts. parsePropertyList loads the buffer, finds the first
 * element inside <plist> and gives it to readValue, which calls itself for array items and
 * dictionary members. The first failure writes the error text, and each level above returns false
 * without changing it, so the caller gets the innermost reason and no partial tree.
 */
#include "eng/property_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {

// Scans in file order, so a repeated key yields its first entry. The pointer leads into dict and
// lasts only until dict changes.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (type != Type::Dict) return nullptr;
  for (const auto& [k, v] : dict)
    if (k == key) return &v;
  return nullptr;
}

double PlistValue::asNumber(double fallback) const {
  switch (type) {
    case Type::Integer:
    case Type::Real:
      return number;
    case Type::Bool:
      return boolean ? 1 : 0;
    case Type::String: {
      const char* s = text.c_str();
      char* end = nullptr;
      // strtod sets errno on a range error but does not clear it, so an old value would look like
      // a failure. "1e999" gives the fallback, while "12abc" gives 12 because only the start has
      // to be a number.
      errno = 0;
      double v = std::strtod(s, &end);
      return end != s && errno == 0 ? v : fallback;
    }
    default:
      return fallback;
  }
}

bool PlistValue::asBool() const {
  if (type == Type::Bool) return boolean;
  // "false" and "NO" hold no number, so they end as the fallback 0 and read as false; "1" reads as
  // true.
  if (type == Type::String) return text == "true" || text == "YES" || asNumber(0) != 0;
  return asNumber(0) != 0;
}

namespace {

// On false, out may be partly filled and must not be used.
bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error) {
  const char* name = node.name();
  if (std::strcmp(name, "dict") == 0) {
    out.type = PlistValue::Type::Dict;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "key") != 0) {
        error = std::string("<") + child.name() + "> where a <key> was expected";
        return false;
      }
      std::string key = child.text().get();
      // Comments between a key and its value are stepped over.
      pugi::xml_node valueNode = child.next_sibling();
      while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
      if (!valueNode) {
        error = "key \"" + key + "\" without a value";
        return false;
      }
      PlistValue value;
      if (!readValue(valueNode, value, error)) return false;
      // Duplicate keys are both kept.
      out.dict.push_back({std::move(key), std::move(value)});
      // Moves on to the value, so that the loop's next step lands after the pair. Without this the
      // value would be taken for the next key.
      child = valueNode;
    }
    return true;
  }
  if (std::strcmp(name, "array") == 0) {
    out.type = PlistValue::Type::Array;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      PlistValue value;
      if (!readValue(child, value, error)) return false;
      out.items.push_back(std::move(value));
    }
    return true;
  }
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
    out.type = std::strcmp(name, "string") == 0 ? PlistValue::Type::String
               : std::strcmp(name, "date") == 0 ? PlistValue::Type::Date
                                                : PlistValue::Type::Data;
    out.text = node.text().get();
    return true;
  }
  if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
    out.type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
    out.text = node.text().get();
    const char* s = out.text.c_str();
    char* end = nullptr;
    // A double rounds integers beyond 2^53; text still holds the digits as written.
    out.number = std::strtod(s, &end);
    if (end == s) {
      error = "<" + std::string(name) + "> holding \"" + out.text + "\"";
      return false;
    }
    return true;
  }
  if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
    out.type = PlistValue::Type::Bool;
    out.boolean = name[0] == 't';
    return true;
  }
  error = std::string("unknown element <") + name + ">";
  return false;
}

// Braces are not matched: "{{1,2},{3,4}}" and "1 2 3 4" both give four numbers.
bool parseNumbers(const std::string& text, float* out, int count) {
  // Braces, commas and spaces separate the numbers; anything else is malformed.
  int found = 0;
  const char* p = text.c_str();
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float v = std::strtof(p, &end);
    // The count is tested before the write, so a surplus number fails instead of running past out.
    if (end == p || found == count) return false;
    out[found++] = v;
    p = end;
  }
  return found == count;
}

}  // namespace

std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  std::string why;
  if (!parsed) {
    why = std::string("XML error: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
  } else {
    pugi::xml_node root = doc.child("plist");
    pugi::xml_node value = root ? root.first_child() : pugi::xml_node();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
      why = "no <plist> value";
    } else {
      PlistValue out;
      if (readValue(value, out, why)) return out;
    }
  }
  if (error) *error = why;
  return std::nullopt;
}

bool parsePlistPoint(const std::string& text, float* x, float* y) {
  float v[2];
  // The outputs are written only once the whole text has parsed; a failure leaves them as they
  // were.
  if (!parseNumbers(text, v, 2)) return false;
  *x = v[0];
  *y = v[1];
  return true;
}

bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h) {
  float v[4];
  if (!parseNumbers(text, v, 4)) return false;
  *x = v[0];
  *y = v[1];
  *w = v[2];
  *h = v[3];
  return true;
}

}  // namespace eng
