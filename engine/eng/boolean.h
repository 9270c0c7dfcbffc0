// Reference-counted flag, for results handed around as engine objects.
#pragma once

#include "eng/object.h"

namespace eng {

class Boolean : public Object {
 public:
  // New autoreleased flag.
  static Boolean* create(bool value);

  explicit Boolean(bool value = false) : value_(value) {}
  bool init(bool value) {
    value_ = value;
    return true;
  }
  bool getValue() const { return value_; }

 private:
  bool value_;
};

}  // namespace eng
