// Formats texts that come from the data tables (a string-table entry, a frame-name pattern) with
// one integer, without trusting them as printf formats.
#pragma once

#include <string>

class TableFormat {
 public:
  TableFormat() = delete;

  // format with its one integer conversion (%d or %i with optional flags "-+ 0#", width and
  // precision, and an optional length h, l or ll) replaced by value; "%%" is a literal '%'. A
  // format with no conversion, more than one, or any other conversion is returned as it stands.
  static std::string withInt(const std::string& format, long long value);
};
