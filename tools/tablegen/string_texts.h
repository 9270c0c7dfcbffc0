// The texts of the string table; entry n is the text that the screens fetch as string n.
#pragma once

#include <string>
#include <vector>

namespace tablegen {

// Text of an index that no screen shows; keeps the later indexes in place.
inline constexpr const char* kReservedText = "-";

// Every entry from 0 to the highest used index; unused indexes hold kReservedText.
std::vector<std::string> stringTexts();

}  // namespace tablegen
