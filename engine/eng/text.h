// Reference-counted text object.
#pragma once

#include <string>

#include "eng/object.h"

namespace eng {

// An immutable-by-convention text held as an Object, so containers and records can hold it.
class Text : public Object {
 public:
  // New autoreleased text.
  static Text* create(std::string value);
  // New autoreleased text from a printf format.
  static Text* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

  explicit Text(std::string value = {}) : value_(std::move(value)) {}
  bool init(std::string value) {
    value_ = std::move(value);
    return true;
  }

  const std::string& str() const { return value_; }
  const char* c_str() const { return value_.c_str(); }
  std::size_t length() const { return value_.size(); }
  // Decimal value of the text (0 when it does not start with a number), read in the C locale.
  int intValue() const;
  double doubleValue() const;
  bool boolValue() const;
  bool isEqual(const Text* other) const { return other && other->value_ == value_; }
  void set(std::string value) { value_ = std::move(value); }

 private:
  std::string value_;
};

}  // namespace eng
