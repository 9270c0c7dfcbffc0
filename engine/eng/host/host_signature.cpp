/*
 * Turns a JNI signature string into argument kinds and a result kind, then checks argument lists
 * against them. parse() walks one position through the parentheses, with readArg() consuming one
 * type at a time, and classifies whatever follows as the result. An unsupported type anywhere
 * rejects the whole signature.
 */
#include "eng/host/host_signature.h"

namespace eng {

namespace {

// Reads one field type at pos; false when it is not one the seam passes.
bool readArg(const std::string& s, std::size_t& pos, HostArgKind& kind) {
  // Moves pos only on a match, so the next alternative starts from the same place.
  auto take = [&](const char* text) {
    std::string t(text);
    if (s.compare(pos, t.size(), t) != 0) return false;
    pos += t.size();
    return true;
  };
  if (take("I"))
    kind = HostArgKind::Int;
  else if (take("Z"))
    kind = HostArgKind::Bool;
  else if (take("Ljava/lang/String;"))
    kind = HostArgKind::String;
  else if (take("[Ljava/lang/Object;") || take("[Ljava/lang/String;"))
    kind = HostArgKind::StringArray;
  else
    return false;
  return true;
}

// True when s from pos to its end is exactly one object or array type.
bool isReferenceType(const std::string& s, std::size_t pos) {
  while (pos < s.size() && s[pos] == '[') ++pos;
  if (pos >= s.size()) return false;
  // The first ';' must also be the last character, which rules out trailing text and an empty
  // class name.
  if (s[pos] == 'L') return s.size() > pos + 2 && s.back() == ';' && s.find(';', pos) == s.size() - 1;
  // an array of a primitive type
  return pos == s.size() - 1 && pos > 0 && s[pos - 1] == '[' &&
         std::string("ZBCSIJFD").find(s[pos]) != std::string::npos;
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& s) {
  if (s.empty() || s[0] != '(') return std::nullopt;
  std::size_t pos = 1;
  std::vector<HostArgKind> args;
  // For "(IZ)V" pos goes 1, 2, 3, collecting Int and Bool, and stops at ')'; the result is read
  // from 4.
  while (pos < s.size() && s[pos] != ')') {
    HostArgKind kind;
    if (!readArg(s, pos, kind)) return std::nullopt;
    args.push_back(kind);
  }
  // The text ended before a ')' was found.
  if (pos >= s.size()) return std::nullopt;
  ++pos;  // ')'
  std::string result = s.substr(pos);
  if (result == "V") return HostSignature(std::move(args), HostResultKind::Void);
  // Tested before the general case, since isReferenceType() would accept a String too.
  if (result == "Ljava/lang/String;") return HostSignature(std::move(args), HostResultKind::String);
  // A primitive passes only as an array element: "()[I" is an Object result, "()I" is refused.
  if (isReferenceType(s, pos)) return HostSignature(std::move(args), HostResultKind::Object);
  return std::nullopt;
}

HostSignature::HostSignature(std::vector<HostArgKind> args, HostResultKind result)
    : args_(std::move(args)), result_(result) {}

bool HostSignature::accepts(const HostArgs& args) const {
  // The count must match exactly, which also keeps args_[i] in range below.
  if (args.size() != args_.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool fits = false;
    switch (args_[i]) {
      case HostArgKind::Int:
        fits = std::holds_alternative<int>(args[i]);
        break;
      case HostArgKind::Bool:
        fits = std::holds_alternative<bool>(args[i]);
        break;
      case HostArgKind::String:
        fits = std::holds_alternative<std::string>(args[i]);
        break;
      case HostArgKind::StringArray:
        fits = std::holds_alternative<std::vector<std::string>>(args[i]);
        break;
    }
    if (!fits) return false;
  }
  return true;
}

}  // namespace eng
