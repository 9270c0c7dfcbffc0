// Small display helpers shared by the screens.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Copies digits (decimal text as made with "%d" or "%ld") with a ',' after every character that
// is followed by a non-zero multiple of three characters: "1234567" -> "1,234,567". The result is
// a new array of len + len / 3 + 1 bytes owned by the caller (delete[]). buflen is the caller's
// bound on that size and must be at least it; a smaller bound stops the program (in every build).
inline const char* util_add_comma_to_num(const char* digits, int buflen) {
  const int len = static_cast<int>(std::strlen(digits));
  const int size = len + len / 3 + 1;
  if (buflen < size) {
    std::fprintf(stderr, "util_add_comma_to_num: assertion failed: buflen >= (len + len/3 +1)\n");
    std::abort();
  }
  char* out = new char[size]();
  int w = 0;
  for (int i = 0; i < len; ++i) {
    out[w++] = digits[i];
    const int after = len - 1 - i;
    if (after != 0 && after % 3 == 0) out[w++] = ',';
  }
  out[w] = '\0';
  return out;
}
