#include "eng/nine_slice_sprite.h"

#include <gtest/gtest.h>

#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "support/engine_test.h"

namespace {

using eng::NineSliceSprite;
using eng::Rect;
using eng::Size;

using Slices = NineSliceSprite::Slices;

// Places of the nine slices, bottom row first.
std::array<Rect, 9> places(const Slices& s) {
  std::array<Rect, 9> out;
  for (std::size_t i = 0; i < 9; ++i) out[i] = s[i].place;
  return out;
}
std::array<Rect, 9> pixels(const Slices& s) {
  std::array<Rect, 9> out;
  for (std::size_t i = 0; i < 9; ++i) out[i] = s[i].pixels;
  return out;
}

using NineSliceTest = tw::EngineTest;

TEST_F(NineSliceTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
  // A 10 x 20 image with caps of 1 left and right and 4 at the top and bottom, drawn 10 x 100.
  Slices s = NineSliceSprite::computeSlices(Size(10, 20), Rect(1, 4, 8, 12), Size(10, 100));
  EXPECT_EQ(places(s), (std::array<Rect, 9>{Rect(0, 0, 1, 4), Rect(1, 0, 8, 4), Rect(9, 0, 1, 4), Rect(0, 4, 1, 92),
                                            Rect(1, 4, 8, 92), Rect(9, 4, 1, 92), Rect(0, 96, 1, 4), Rect(1, 96, 8, 4),
                                            Rect(9, 96, 1, 4)}));
  // The bottom row shows the image's last rows (images are stored top row first).
  EXPECT_EQ(pixels(s), (std::array<Rect, 9>{Rect(0, 16, 1, 4), Rect(1, 16, 8, 4), Rect(9, 16, 1, 4), Rect(0, 4, 1, 12),
                                            Rect(1, 4, 8, 12), Rect(9, 4, 1, 12), Rect(0, 0, 1, 4), Rect(1, 0, 8, 4),
                                            Rect(9, 0, 1, 4)}));
}

TEST_F(NineSliceTest, UnevenCapsAndATargetSmallerThanTheCaps) {
  // Caps 2 left, 6 right; 3 top, 5 bottom of a 20 x 20 image.
  Slices wide = NineSliceSprite::computeSlices(Size(20, 20), Rect(2, 3, 12, 12), Size(40, 30));
  EXPECT_EQ(wide[0].place, Rect(0, 0, 2, 5));
  EXPECT_EQ(wide[4].place, Rect(2, 5, 32, 22));
  EXPECT_EQ(wide[8].place, Rect(34, 27, 6, 3));
  EXPECT_EQ(wide[8].pixels, Rect(14, 0, 6, 3));
  // 4 across holds only half of the 8 points of caps: both shrink by half, the middle gets none.
  Slices narrow = NineSliceSprite::computeSlices(Size(20, 20), Rect(2, 3, 12, 12), Size(4, 30));
  EXPECT_EQ(narrow[3].place, Rect(0, 5, 1, 22));
  EXPECT_EQ(narrow[4].place.size.width, 0);
  EXPECT_EQ(narrow[5].place, Rect(1, 5, 3, 22));
}

TEST_F(NineSliceTest, EmptyInsetsStretchTheMiddleThird) {
  Slices s = NineSliceSprite::computeSlices(Size(30, 30), Rect(), Size(60, 30));
  EXPECT_EQ(s[4].pixels, Rect(10, 10, 10, 10));
  EXPECT_EQ(s[4].place, Rect(10, 10, 40, 10));
}

TEST_F(NineSliceTest, TheNodeStartsAtItsImageSizeAndStretchesToItsPreferredSize) {
  eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(nullptr, Rect(5, 5, 20, 10)), "barH.png");
  NineSliceSprite* bar = NineSliceSprite::createWithSpriteFrameName("barH.png", Rect(4, 1, 12, 8));
  EXPECT_EQ(bar->contentSize(), Size(20, 10));
  EXPECT_EQ(bar->imageRect(), Rect(0, 0, 20, 10));
  bar->setPreferredSize(Size(100, 10));
  EXPECT_EQ(bar->slices()[4].place, Rect(4, 1, 92, 8));
  EXPECT_EQ(bar->anchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(NineSliceTest, AMissingImageGivesNoSprite) {
  EXPECT_EQ(NineSliceSprite::create("ornlibs/none.png", Rect(0, 0, 10, 20), Rect(1, 4, 8, 12)), nullptr);
  EXPECT_EQ(env.logCount("ornlibs/none.png"), 1);
  EXPECT_EQ(NineSliceSprite::createWithSpriteFrameName("nothing.png"), nullptr);
  EXPECT_EQ(env.logCount("nothing.png"), 1);
}

}  // namespace
