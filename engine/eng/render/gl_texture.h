// Moving decoded pixels to and from GL textures.
#pragma once

#include <cstdint>

#include "eng/image/image.h"

namespace eng {

// A new RGBA texture of width x height with linear filtering and clamped edges, of premultiplied
// pixels rows top down (null: transparent); its GL name.
unsigned makeTexture(int width, int height, const std::uint8_t* rgba);
// Uploads image (premultiplied first) as an RGBA texture with linear filtering and clamped edges;
// returns its GL name, 0 (and one log line) when the image is empty or GL refuses it.
unsigned uploadTexture(const Image& image);
// The same for pixels the caller no longer needs: they are premultiplied in place, with no copy
// made, and freed once the driver has its own.
unsigned uploadTexture(Image&& image);
// Deletes a texture made by uploadTexture (0 is ignored).
void deleteTexture(unsigned texture);
// Counts changes to the pixels of any texture (uploads, deletions, glyphs added, pictures drawn
// offscreen): the renderer redraws a frame whose quads are unchanged when it moved.
std::uint64_t textureContentVersion();
void noteTextureContentChanged();
// Counts GL contexts made current after a lost one (GlRenderer::contextRestored): GL names made
// before the latest one are dead and must be made again, never deleted.
std::uint64_t glContextGeneration();
void noteGlContextRestored();
// Reads the bound framebuffer's w x h pixels from its lower-left corner, top row first.
Image readFramebuffer(int width, int height);

}  // namespace eng
