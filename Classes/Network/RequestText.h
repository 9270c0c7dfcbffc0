// Escaping of the values that go into the game server's requests.
#pragma once

#include <string>

class RequestText {
 public:
  // The text as the inside of a JSON string: '"', '\\' and the control characters escaped, every
  // other byte as it is.
  static std::string jsonEscaped(const std::string& text);
  // The value of a form field: '%', '&' and '+' written as "%25", "%26" and "%2B", every other
  // byte as it is (the server's form decoding gives the text back).
  static std::string formValue(const std::string& text);
  // A part of an address: every byte but the RFC 3986 unreserved characters as "%XX" ("." and ".."
  // whole as "%2E" and "%2E%2E").
  static std::string addressPart(const std::string& text);
};
