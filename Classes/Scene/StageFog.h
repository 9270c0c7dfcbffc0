// The fog over a locked block of stages on the world map: rows of pieces that slide out sideways
// when the block opens.
#pragma once

#include "eng/layer.h"
#include "eng/object_array.h"
#include "eng/ptr.h"

class StageFog : public eng::Layer {
 public:
  // Piece scale in both directions.
  static constexpr float kPieceScale = 4.1f;

  // A new empty fog; null when it cannot be made.
  static StageFog* create();
  StageFog();
  // Releases the piece lists.
  ~StageFog() override;
  // An empty layer and the two empty piece lists.
  bool init() override;

  // Builds the pieces of a fog of height design points: n = int(height / 900 + 3) rows, int(height
  // / n) apart, four pieces a row (two left, two right). Nothing for a height of 0 or less.
  void setHeigth(float height);
  // true: the pieces slide out (left ones to x -640, right ones to x 640; tags 2 and 4 in 4 s, the
  // others in 2 s); false: the whole fog hides.
  void actionOpen(bool open);
  void actionLeft();
  void actionRight();
  // Do nothing (nothing calls them).
  void actionLeftEnd() {}
  void actionRightEnd() {}

  eng::ObjectArray* getLeftPieces() const { return leftPieces.get(); }
  eng::ObjectArray* getRightPieces() const { return rightPieces.get(); }

 private:
  // Moves every piece of list to x at its own y.
  static void slide(eng::ObjectArray* list, float x, int slowTag);

  eng::Ptr<eng::ObjectArray> leftPieces;
  eng::Ptr<eng::ObjectArray> rightPieces;
};
