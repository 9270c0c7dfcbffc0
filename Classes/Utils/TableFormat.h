// Formats texts that come from the data tables (a string-table entry, a frame-name pattern) with
// the caller's values, without trusting them as printf formats.
#pragma once

#include <initializer_list>
#include <string>
#include <variant>

class TableFormat {
 public:
  TableFormat() = delete;

  // format with its one integer conversion (%d or %i with optional flags "-+ 0#", width and
  // precision, and an optional length h, l or ll) replaced by value; "%%" is a literal '%'. A
  // format with no conversion, more than one, or any other conversion is returned as it stands.
  static std::string withInt(const std::string& format, long long value);

  // One value for a table text: an integer for %d or %i, a text for %s.
  using Arg = std::variant<long long, std::string>;

  // format with its conversions filled from args in order: %d and %i (flags "-+ 0#", width,
  // precision, length h, l or ll) take an integer, %s (flag "-", width, precision) a text; width
  // and precision are at most 999. "%%" is a literal '%'. A conversion whose value is of the other
  // type uses that value up and stays as it stands (the value is never read as the wrong type);
  // a conversion with no value left, or of any other kind, stays as it stands and uses nothing.
  static std::string with(const std::string& format, std::initializer_list<Arg> args);
};
