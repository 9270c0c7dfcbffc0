/*
 * Sends a frame to the painter family for its kind and gives the painters one form of error text.
 */
#include "painters.h"

namespace artgen {

// The line is the manifest's, so each frame that a pattern makes reports the pattern's own line.
std::string frameError(const FrameDesc& frame, const std::string& why) {
  return "line " + std::to_string(frame.line) + ": \"" + frame.name + "\": " + why;
}

bool paintFrame(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error) {
  // Ends with this function, so a transform, clip or line width set by a painter does not carry
  // over into later drawing on the picture.
  SavedState keep(picture.cr());
  switch (frame.kind) {
    case Kind::Panel:
    case Kind::Button:
    case Kind::Tab:
    case Kind::Gauge:
    case Kind::Icon:
    case Kind::Text:
      return paintInterface(frame, picture, kit, error);
    case Kind::Piece:
    case Kind::Tile:
      return paintPiece(frame, picture, kit, error);
    case Kind::Effect:
    case Kind::Missile:
    case Kind::Trail:
      return paintEffect(frame, picture, kit, error);
    case Kind::Monster:
      return paintMonster(frame, picture, kit, error);
    case Kind::Fence:
      return paintFence(frame, picture, kit, error);
    case Kind::Scenery:
    case Kind::Logo:
      return paintScenery(frame, picture, kit, error);
  }
  *error = frameError(frame, "no painter for its kind");
  return false;
}

}  // namespace artgen
