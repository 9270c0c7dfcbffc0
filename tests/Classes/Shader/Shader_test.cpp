/*
 * Checks that, with no renderer, the sprite effects fall through quietly: no shader program is
 * attached and masking yields null.
 */
#include "Shader/Shader.h"

#include <gtest/gtest.h>

#include "eng/sprite.h"
#include "support/engine_test.h"

namespace {

class ShaderTest : public tw::EngineTest {};

TEST_F(ShaderTest, WithoutARendererTheEffectsLeaveTheSpriteAsItIs) {
  eng::Sprite* sprite = eng::Sprite::create();
  Shader::setCloud(sprite);
  Shader::addBlue(sprite);
  Shader::addGray(sprite);
  EXPECT_EQ(sprite->shaderProgram(), nullptr);
  Shader::removeColor(sprite);
  EXPECT_EQ(sprite->shaderProgram(), nullptr);
  EXPECT_EQ(Shader::maskedSpriteWithSprite(sprite, eng::Sprite::create()), nullptr);
  // A null sprite must be tolerated too; the empty log then covers this call and the ones before
  // it.
  Shader::addBlue(nullptr);
  EXPECT_TRUE(env.logLines().empty());
}

}  // namespace
