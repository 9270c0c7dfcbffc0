/*
 * Checks a render target's bookkeeping: its size, the flipped child sprite that shows its texture,
 * and the begin and end pair that must surround drawNode.
 */
#include "eng/render_texture.h"

#include <gtest/gtest.h>

#include "eng/sprite.h"
#include "eng/texture.h"
#include "support/engine_test.h"

namespace {

using RenderTextureLogicTest = tw::EngineTest;

TEST_F(RenderTextureLogicTest, HeadlessATargetKeepsItsSizeAndItsSprite) {
  eng::RenderTexture* target = eng::RenderTexture::create(48, 30);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->pixelsWide(), 48);
  EXPECT_EQ(target->texture()->pixelsHigh(), 30);
  EXPECT_EQ(target->sprite()->texture(), target->texture());
  EXPECT_EQ(target->sprite()->contentSize(), eng::Size(48, 30));
  EXPECT_EQ(target->sprite()->parent(), target);
  EXPECT_TRUE(target->sprite()->isFlippedY()) << "row 0 of the picture is its bottom";
  eng::Node* shape = eng::Node::create();
  target->begin();
  EXPECT_TRUE(target->isDrawing());
  target->drawNode(shape);
  target->end();
  EXPECT_FALSE(target->isDrawing());
  EXPECT_TRUE(env.logLines().empty());
  target->drawNode(shape);
  // The log was empty up to here, so this line comes from the drawNode call made after end.
  EXPECT_EQ(env.logCount("outside begin and end"), 1);
  // Zero and negative sizes are raised to 1 pixel instead of failing.
  EXPECT_EQ(eng::RenderTexture::create(0, -3)->pixelsWide(), 1);
}

}  // namespace
