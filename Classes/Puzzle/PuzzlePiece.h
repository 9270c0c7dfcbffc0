// One board cell as a node: draws its record, turns touches into drags and taps, plays its own
// slides, falls and drops, and reports to its listener (the board layer).
#pragma once

#include <vector>

#include "Battle/GameObject.h"
#include "Puzzle/DataPuzzlePiece.h"
#include "Puzzle/PuzzlePieceDelegate.h"
#include "eng/geometry.h"

namespace eng {
class Sprite;
class TextLabel;
class Touch;
}  // namespace eng

class PuzzlePiece : public GameObject {
 public:
  // Side of a cell in design points, and the position of cell (0, 0) in the board.
  static constexpr float kCellSize = 75.0f;
  static constexpr float kOriginX = 58.0f;
  static constexpr float kOriginY = 10.0f;
  // Seconds a piece takes to move one row (falls, drops) or to slide aside.
  static constexpr float kRowSeconds = 0.1f;
  // Z order while touched or falling, and after.
  static constexpr int kZRaised = 100;
  static constexpr int kZRest = 1;

  // A piece made from record (the board passes the integer 0); null when init fails.
  static PuzzlePiece* create(Json::Value record);
  // Lower-left corner of cell (col, row) in the board, design points.
  static eng::Vec2 getPiecePoint(int col, int row);

  PuzzlePiece();
  ~PuzzlePiece() override;
  bool init() override;
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;

  using GameObject::setDelegate;
  void setDelegate(PuzzlePieceDelegate* listener) { delegate = listener; }
  // Whether a touch may begin on the piece.
  void setTouchEnable(bool enable) { touchEnabled = enable; }
  // Writes the record's swipe directions (SwipeDirection bits).
  void setDirection(int mask);
  // Takes cell (col, row) as home and stands there at once.
  void setPoint(int col, int row);
  // Redraws the piece from its record's kind and link state.
  void setImg();
  // Slides to cell (col, row) in 0.1 s, when at home.
  void movePosition(int col, int row);
  // Back to p at once, when slid aside.
  void resetPosition(const eng::Vec2& p);
  // Falls `rows` rows in rows x 0.1 s, then reports onAutoMoved.
  void moveToDelete(int rows);
  // Drops `rows` rows in from above in rows x 0.1 s, then reports onReserve.
  void moveToReserve(int rows);
  // Parks the piece above the board and hides it.
  void setDelete();
  // Attack hook of a firing piece (no visible effect).
  void actionAttacking();
  // Content box around the anchor: (-w/2, -h/2, w, h).
  eng::Rect rect() const;
  // Whether the touch lies inside the piece's box.
  bool containsTouchLocation(eng::Touch* touch) const;
  void touchesBegan(const std::vector<eng::Touch*>& touches) override;
  void touchesMoved(const std::vector<eng::Touch*>& touches) override;
  void touchesEnded(const std::vector<eng::Touch*>& touches) override;
  // A cancelled touch: like a release that commits nothing (home, preview put back).
  void touchesCancelled(const std::vector<eng::Touch*>& touches);
  // Writes the debug readouts.
  void setObj();

  DataPuzzlePiece* getData() const { return data; }
  int getCol() const { return col; }
  int getRow() const { return row; }
  bool isTouchEnable() const { return touchEnabled; }
  bool isTouched() const { return touched; }
  bool isAtHome() const { return atHome; }
  bool isBusy() const { return busy; }
  eng::Vec2 getHome() const { return eng::Vec2(homeX, homeY); }
  // Debug readouts (direction, link, attack); empty in play.
  eng::TextLabel* getDirectionLabel() const { return directionLabel; }
  eng::TextLabel* getLinkLabel() const { return linkLabel; }
  eng::TextLabel* getAttackLabel() const { return attackLabel; }
  eng::Sprite* getTileSprite() const { return tileSprite; }
  eng::Sprite* getPieceSprite() const { return pieceSprite; }
  eng::Sprite* getOverlaySprite() const { return overlaySprite; }
  eng::Sprite* getGlintSprite() const { return glintSprite; }

 private:
  void createObj();
  void addObj();
  void setDefPosition(int c, int r);
  void actionMove(int c, int r);
  void setZ(int z);
  void placeSprites();
  void clearImage(eng::Sprite* sprite);
  void startGlint();
  void startSetting(int link, int kind);
  void startReadyLoop(int kind, bool square);
  // (col, row) of the neighbour in direction bit `dir`.
  void neighbour(int dir, int& c, int& r) const;
  // Puts the slid-in neighbour back and the piece home; clears the drag.
  void endDrag(bool commit);

  int col;
  int row;
  DataPuzzlePiece* data;
  PuzzlePieceDelegate* delegate;
  bool touchEnabled;
  bool touched;
  bool atHome;
  bool busy;
  float homeX;
  float homeY;
  float dragX;
  float dragY;
  int previewDirection;
  int dragDirection;
  eng::Sprite* tileSprite;
  eng::Sprite* pieceSprite;
  eng::Sprite* overlaySprite;
  eng::Sprite* glintSprite;
  eng::TextLabel* directionLabel;
  eng::TextLabel* linkLabel;
  eng::TextLabel* attackLabel;
};
