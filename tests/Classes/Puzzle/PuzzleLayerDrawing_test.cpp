// The board drawn on the headless GL renderer with the shipped art: its clipping window ends at
// y 390, so that pieces waiting above the board are not drawn there.
#include <memory>
#include <string>

#include "eng/sprite_frame_cache.h"
#include "puzzle_board_fixture.h"
#include "support/drawing_test.h"

namespace tw {
namespace {

class PuzzleLayerDrawingTest : public DrawingTest<PuzzleBoardTest> {
 protected:
  // Colour channels within 3 of each other (GPU rounding); alpha is not compared.
  static ::testing::AssertionResult near(eng::Color4B got, eng::Color4B want) {
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                         << ")";
  }
};

TEST_F(PuzzleLayerDrawingTest, APieceAboveTheBoardsTopEdgeIsNotDrawn) {
  env.useProjectResources();
  eng::SpriteFrameCache::instance().addSpriteFramesWithFile("Game/gameui_01.plist");
  build(7);
  // Column 2's top piece straddles the edge (y 350 to 421); column 5's waits wholly above it, as
  // a reserve piece would (y 420 to 491).
  const float x2 = PuzzlePiece::getPiecePoint(2, 4).x, x5 = PuzzlePiece::getPiecePoint(5, 4).x;
  piece(2, 4)->setPosition(x2, 350);
  piece(5, 4)->setPosition(x5, 420);
  const eng::Image shot = screen->frame(env);
  screen->save(env, "board_clip.png");
  EXPECT_EQ(env.logCount("OpenGL error"), 0);

  // The left margin (x 20) has no piece: its pixel at each height is what shows without one.
  auto bare = [&](float y) { return pixelAt(shot, {20, y}); };
  for (float dx : {20.0f, 37.0f, 55.0f}) {
    EXPECT_FALSE(near(pixelAt(shot, {x2 + dx, 375}), bare(375))) << "the part below the edge shows, x + " << dx;
    EXPECT_TRUE(near(pixelAt(shot, {x2 + dx, 405}), bare(405))) << "the part above the edge is cut, x + " << dx;
    for (float y : {430.0f, 455.0f, 480.0f})
      EXPECT_TRUE(near(pixelAt(shot, {x5 + dx, y}), bare(y))) << "the waiting piece is not drawn at y " << y;
  }
  // The pieces still seated are drawn whole, up to the edge.
  EXPECT_FALSE(near(pixelAt(shot, {x5 + 37, 270}), bare(270)));
  EXPECT_FALSE(near(pixelAt(shot, {x5 + 37, 20}), bare(20)));
}

}  // namespace
}  // namespace tw
