/*
 * Fills a layer with rows of fog sprites and drives them off sideways. setHeigth has to run first:
 * it makes the sprites and sorts them into the left and right lists, which are what the slides
 * started by actionOpen work on. Opening leaves the layer visible with its pieces moved out, while
 * actionOpen(false) hides the layer without moving them.
 */
#include "Scene/StageFog.h"

#include "eng/actions/move_actions.h"
#include "eng/sprite.h"

namespace {

// The pieces of a row: frame, tag, height above the row's base, and whether it slides left.
struct Piece {
  const char* frame;
  int tag;
  float dy;
  bool left;
};
constexpr Piece kRow[] = {{"game_map_fog_001.png", 1, -50, true},
                          {"game_map_fog_002.png", 2, 50, true},
                          {"game_map_fog_003.png", 3, 100, false},
                          {"game_map_fog_004.png", 4, 50, false}};

}  // namespace

StageFog* StageFog::create() { return eng::createObject<StageFog>(); }

StageFog::StageFog() : leftPieces(), rightPieces() {}

StageFog::~StageFog() = default;

bool StageFog::init() {
  if (!eng::Layer::init()) return false;
  leftPieces = eng::ObjectArray::create();
  rightPieces = eng::ObjectArray::create();
  return true;
}

void StageFog::setHeigth(float height) {
  if (height <= 0) return;
  // A height of 1800 gives 2 + 3 = 5 rows, 360 apart. Even a very small height gets 3 rows, and a
  // second call adds its rows to those already there.
  const int rows = static_cast<int>(height / 900 + 3);
  const int step = static_cast<int>(height / static_cast<float>(rows));
  for (int k = 0; k < rows; ++k) {
    for (const Piece& piece : kRow) {
      eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(piece.frame);
      sprite->setAnchorPoint({0, 0});
      sprite->setScale(kPieceScale);
      sprite->setTag(piece.tag);
      sprite->setPosition(0, static_cast<float>(step * k) + piece.dy);
      addChild(sprite);
      (piece.left ? leftPieces : rightPieces)->add(sprite);
    }
  }
}

void StageFog::actionOpen(bool open) {
  if (!open) {
    setVisible(false);
    return;
  }
  actionLeft();
  actionRight();
}

void StageFog::slide(eng::ObjectArray* list, float x, int slowTag) {
  for (eng::Object* object : *list) {
    auto* piece = static_cast<eng::Sprite*>(object);
    const float seconds = piece->tag() == slowTag ? 4.0f : 2.0f;
    piece->runAction(eng::MoveTo::create(seconds, eng::Vec2(x, piece->positionY())));
  }
}

void StageFog::actionLeft() { slide(leftPieces.get(), -640, 2); }

void StageFog::actionRight() { slide(rightPieces.get(), 640, 4); }
