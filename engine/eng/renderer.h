// Drawing interface the nodes draw through. The GL ES renderer implements it; logic tests run
// with none at all (the director then skips the draw phase).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "eng/blend_func.h"
#include "eng/geometry.h"

namespace eng {

class FontFace;
class GlyphAtlas;
class ShaderProgram;

// One corner of a quad: world position in design points, texture coordinate (0..1, v down the
// image), and a straight (not premultiplied) colour that tints the texture.
struct QuadVertex {
  Vec2 position;
  float u = 0, v = 0;
  Color4B color;
};

// Four corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex bl, br, tl, tr;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Starts a frame: what is drawn until endFrame is its picture.
  virtual void beginFrame() = 0;
  // Draws the frame (cleared first), or nothing when its picture is the one drawn last.
  virtual void endFrame() = 0;
  // A solid quad of rect (node space, design points) transformed to world space; straight colour.
  virtual void drawSolidRect(const Transform& world, const Rect& rect, Color4B color) = 0;
  // Quads in world space with GL texture name `texture` (0: untextured, colour only). Quads of the
  // same texture, blend and program join one draw call, also across quads of other states that
  // share no pixel with them, so the picture is that of drawing every quad in the order it came.
  // A null program is the built-in one.
  // (The defaults of this and the calls below draw nothing, for renderers that only record.)
  virtual void drawQuads(unsigned /*texture*/, const Quad* /*quads*/, std::size_t /*count*/, BlendFunc /*blend*/,
                         const ShaderProgram* /*program*/ = nullptr) {}
  // Draws what is batched now (before a change of GL state made outside the renderer).
  virtual void flush() {}
  // Draw calls of the last frame drawn (a frame skipped as unchanged leaves the count as it was).
  virtual std::uint32_t drawCalls() const { return 0; }
  // After endFrame: true when the frame was drawn, false when it was skipped because it would
  // draw the same picture as the frame before (the window then keeps showing that one).
  virtual bool frameDrawn() const { return true; }
  // The next frame is drawn even if nothing in it changed (the window was shown, exposed or
  // resized, or lost what it showed).
  virtual void requestRedraw() {}
  // Stencil clipping, nested, by geometry (a transparent shape clips all the same). A clipping
  // node draws its shape between beginClipShape() and beginClipped(), its content until
  // endClipped(), the same shape again until endClip(); content shows only inside the shape and
  // inside every enclosing clip.
  virtual void beginClipShape() {}
  virtual void beginClipped() {}
  virtual void endClipped() {}
  virtual void endClip() {}
  // Draws into an offscreen target (a GL framebuffer name) of width x height pixels, its points
  // 0..width and 0..height, until the matching popRenderTarget(); targets nest.
  virtual void pushRenderTarget(unsigned /*framebuffer*/, int /*width*/, int /*height*/) {}
  virtual void popRenderTarget() {}
  // Glyph pages of face with an outline of outlineWidth points (0: none), made on first use and
  // kept while the face lives; null when the renderer has no pixels.
  virtual GlyphAtlas* glyphAtlas(const std::shared_ptr<const FontFace>& /*face*/, float /*outlineWidth*/) {
    return nullptr;
  }
};

}  // namespace eng
