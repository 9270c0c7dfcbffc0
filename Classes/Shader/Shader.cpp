/*
 * Replaces a sprite's shader program with one built from the fragment sources below or from a pair
 * of files, and composes a masked picture off screen. The three functions that build a program
 * first pass their node through spriteOf, so a null node, a node that is not a sprite or a missing
 * renderer leaves everything unchanged. The masking borrows both sprites it is given: it moves
 * them and changes their blend functions for the off-screen drawing, then puts both back before it
 * returns.
 */
#include "Shader/Shader.h"

#include <GLES2/gl2.h>

#include <string>

#include "eng/blend_func.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/render/builtin_shaders.h"
#include "eng/render/shader_program.h"
#include "eng/render_texture.h"
#include "eng/sprite.h"
#include "eng/texture.h"

namespace {

// Noise of the lattice point, a smoothed value over the lattice cell, one
// octave at frequency 20 and amplitude 0.6 over the window position scaled by
// (1300, 600) and halved.
const char* const kCloudFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_time;

float noise(vec2 p) {
  return fract(sin(p.x * 24.12357 + p.y * 36.789) * 145.123);
}

float corner(vec2 p) {
  float corners = (noise(p + vec2(-1.0, -1.0)) + noise(p + vec2(1.0, -1.0)) + noise(p + vec2(-1.0, 1.0)) +
                   noise(p + vec2(1.0, 1.0))) * 0.0625;
  float sides = (noise(p + vec2(-1.0, 0.0)) + noise(p + vec2(1.0, 0.0)) + noise(p + vec2(0.0, -1.0)) +
                 noise(p + vec2(0.0, 1.0))) * 0.125;
  return noise(p) * 0.25 + sides + corners;
}

float smoothed(vec2 p) {
  vec2 cell = floor(p);
  vec2 t = p - cell;
  vec2 w = t * t * (3.0 - 2.0 * t);
  float bottom = mix(corner(cell), corner(cell + vec2(1.0, 0.0)), w.x);
  float top = mix(corner(cell + vec2(0.0, 1.0)), corner(cell + vec2(1.0, 1.0)), w.x);
  return mix(bottom, top, w.y);
}

void main() {
  vec2 p = gl_FragCoord.xy / vec2(1300.0, 600.0) * 0.5;
  float n = 0.6 * smoothed(vec2(20.0 * p.y, 20.0 * p.x + u_time * 0.5));
  gl_FragColor = vec4((1.0 - 18.0 * n * n) + n);
}
)";

// White gives g = 0.3, so red and green become 0.33 and blue 3.0, which is clamped to 1 in an
// ordinary framebuffer. Blue is already full once the three channels add up to 1. The vertex
// colour is not read, so a tint on the sprite has no effect here.
const char* const kBlueFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  float g = 0.1 * (c.r + c.g + c.b);
  gl_FragColor = vec4(g / 0.9, g / 0.9, g / 0.1, c.a);
}
)";

// Logs a pending GL error as the effect functions report it.
void checkGlError(const char* function, int line) {
  // glGetError returns a recorded error and clears it, so what is logged may stem from an earlier
  // GL call. The line is a number chosen by the caller.
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) eng::log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, function, line);
}

// The node as a sprite, when there is one and a renderer (a current GL context) to build for.
eng::Sprite* spriteOf(eng::Node* node) {
  if (!eng::Director::instance().renderer()) return nullptr;
  // The cast of a null node yields null, so callers test only the result.
  return dynamic_cast<eng::Sprite*>(node);
}

}  // namespace

// The shader writes one value to all four channels, alpha included, and never samples the texture.
// With n = 0 that value is 1; with n = 0.3 it is 1 - 1.62 + 0.3 = -0.32, which is clamped to 0.
// The pattern is tied to the window, so a moving sprite slides across it.
void Shader::setCloud(eng::Node* node) {
  eng::Sprite* sprite = spriteOf(node);
  if (!sprite) return;
  sprite->setShaderProgram(eng::ShaderProgram::createFromSources(eng::shaders::kVertex, kCloudFragment, "cloud"));
  checkGlError("setCloud", 23);
}

void Shader::addBlue(eng::Node* node) {
  eng::Sprite* sprite = spriteOf(node);
  if (!sprite) return;
  sprite->setShaderProgram(eng::ShaderProgram::createFromSources(eng::shaders::kVertex, kBlueFragment, "blue"));
  checkGlError("addBlue", 40);
}

void Shader::addGray(eng::Node* node) {
  eng::Sprite* sprite = spriteOf(node);
  if (!sprite) return;
  sprite->setShaderProgram(eng::ShaderProgram::createFromFiles("gray.vsh", "gray.fsh"));
}

// No renderer is required, because clearing the program builds nothing.
void Shader::removeColor(eng::Node* node) {
  if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setShaderProgram(nullptr);
}

eng::Sprite* Shader::maskedSpriteWithSprite(eng::Sprite* texture, eng::Sprite* mask) {
  if (!texture || !mask || !eng::Director::instance().renderer()) return nullptr;
  const eng::Vec2 texturePlace = texture->position();
  const eng::Vec2 maskPlace = mask->position();
  const eng::Size ts = texture->contentSize();
  const eng::Size ms = mask->contentSize();
  // Assumes centred anchors and a picture whose lower-left corner is the origin of the mask's
  // position. For a 300 x 200 picture and a 100 x 100 mask at (200, 150), the picture's centre
  // goes to (0, 0), so its point (200, 150) lands on the target's centre (50, 50).
  texture->setPosition({ts.width / 2 - maskPlace.x + ms.width / 2, ts.height / 2 - maskPlace.y + ms.height / 2});
  mask->setPosition({ms.width / 2, ms.height / 2});

  // The target has the mask's size, with fractions dropped, so the picture is cropped to it.
  eng::RenderTexture* target = eng::RenderTexture::create(static_cast<int>(ms.width), static_cast<int>(ms.height));
  // The mask's alpha is written as it is; the picture then keeps its colour
  // only where that alpha is.
  const eng::BlendFunc maskBlend = mask->blendFunc(), textureBlend = texture->blendFunc();
  mask->setBlendFunc({GL_ONE, GL_ZERO});
  texture->setBlendFunc({GL_DST_ALPHA, GL_ZERO});
  if (eng::Texture* maskTexture = mask->texture(); maskTexture && maskTexture->glName() != 0) {
    // Nearest filtering takes each alpha from a single texel, so the mask's edges are not
    // smoothed.
    glBindTexture(GL_TEXTURE_2D, maskTexture->glName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  target->begin();
  // The mask has to come first, since the picture's blend multiplies by the alpha already in the
  // target: a colour of 0.8 becomes 0.4 over alpha 0.5 and 0 over alpha 0.
  target->drawNode(mask);
  target->drawNode(texture);
  target->end();
  mask->setBlendFunc(maskBlend);
  texture->setBlendFunc(textureBlend);

  eng::Sprite* masked = eng::Sprite::createWithTexture(target->texture());
  // The rendered texture has its first row at the bottom, so the sprite is flipped to stand
  // upright.
  masked->setFlippedY(true);
  texture->setPosition(texturePlace);
  mask->setPosition(maskPlace);
  masked->setPosition(maskPlace);
  return masked;
}
