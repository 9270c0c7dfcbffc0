/*
 * Holds one vertex stage and two fragment stages that link with it, so the names and types of the
 * varyings must agree between the strings.
 */
#include "eng/render/builtin_shaders.h"

namespace eng::shaders {

const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

const char* const kTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Leaves v_texCoord undeclared, which GLSL ES allows for a varying the fragment stage does not
// read.
const char* const kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

}  // namespace eng::shaders
