// Reads a JNI method signature into the argument and result kinds the seam can pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/host/host_types.h"

namespace eng {

enum class HostArgKind { Int, Bool, String, StringArray };
enum class HostResultKind { Void, String, Object };

class HostSignature {
 public:
  // Parses "(I)V", "(Ljava/lang/String;)Ljava/lang/String;", "([Ljava/lang/Object;)V" and the like;
  // empty when the signature holds a kind the seam does not pass (long, float, other classes...).
  // Arguments: I, Z, Ljava/lang/String;, [Ljava/lang/Object; or [Ljava/lang/String;. Results: V,
  // Ljava/lang/String;, any other object or array type.
  static std::optional<HostSignature> parse(const std::string& signature);

  HostSignature(std::vector<HostArgKind> args, HostResultKind result);

  const std::vector<HostArgKind>& args() const { return args_; }
  HostResultKind result() const { return result_; }
  // True when the arguments are of these kinds, in this order.
  bool accepts(const HostArgs& args) const;

 private:
  std::vector<HostArgKind> args_;
  HostResultKind result_;
};

}  // namespace eng
