// Sources of the built-in programs (GLSL ES 1.00).
#pragma once

namespace eng::shaders {

// Position and colour through, texture coordinate through.
extern const char* const kVertex;
// Texture sample times the vertex colour.
extern const char* const kTextureColorFragment;
// The vertex colour alone.
extern const char* const kColorFragment;

}  // namespace eng::shaders
