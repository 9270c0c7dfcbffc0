// The stand-in picture service's photo: an 81 x 81 PNG whose colours follow the user id.
#pragma once

#include <string>

namespace gameserver {

class ProfilePicture {
 public:
  // Side of the square photo, in pixels.
  static constexpr int kSide = 81;
  // PNG bytes of the photo of userId (the same id always gives the same bytes).
  static std::string pngFor(const std::string& userId);
};

}  // namespace gameserver
