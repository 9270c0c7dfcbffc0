// The OpenGL ES 2.0 renderer. A frame is recorded first (DrawList: quads batched by texture, blend
// and program, moved past others only where they share no pixel) and drawn at its end in one
// vertex upload, or not at all when it would draw the picture already shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/ptr.h"
#include "eng/render/draw_list.h"
#include "eng/render/gl_texture_uploader.h"
#include "eng/render/shader_program.h"
#include "eng/renderer.h"

namespace eng {

class FontLibrary;
class GlyphPages;

class GlRenderer : public Renderer {
 public:
  // Quads per draw call at most (16-bit indices).
  static constexpr std::size_t kMaxBatchQuads = 16384;

  // Needs a current GL ES 2.0 context; compiles the built-in programs and installs its texture
  // uploader, so that textures loaded from now on get pixels.
  GlRenderer();
  // Frees its GL objects (the context must still be current) and takes its uploader back out.
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Call between frames once a new GL context is current in place of one that was lost (the
  // host's surface was made again): the renderer's buffers and every program are made again,
  // glyphs are drawn again as text needs them, every texture reloads its file (a picture drawn at
  // run time starts out transparent), and the next frame is drawn.
  void contextRestored();
  // Colour the frame is cleared to (straight RGBA, 0..1).
  void setClearColor(Color4F color) { clear_ = color; }
  // Off: every quad is its own draw call, in the order drawn (the baseline the batching is
  // measured against, and the order its pictures are checked against).
  void setBatching(bool on) { batching_ = on; }
  // The built-in texture-times-colour and colour-only programs.
  ShaderProgram* textureProgram() const { return textureProgram_.get(); }
  ShaderProgram* colorProgram() const { return colorProgram_.get(); }
  // A program from two GLSL ES source files; when either fails to read, compile or link, one
  // log line and the built-in texture program instead (never null).
  ShaderProgram* loadProgram(const std::string& vertexFile, const std::string& fragmentFile);
  // Draw calls since the renderer was made.
  std::uint64_t totalDrawCalls() const { return totalDrawCalls_; }
  // Frames drawn, and frames skipped as unchanged, since the renderer was made.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  std::uint64_t framesSkipped() const { return framesSkipped_; }
  // The list of the last frame drawn (its quads and batches, for benchmarks and tests).
  const DrawList& shownList() const { return shown_; }

  void beginFrame() override;
  void endFrame() override;
  void drawSolidRect(const Transform& world, const Rect& rect, Color4B color) override;
  void drawQuads(unsigned texture, const Quad* quads, std::size_t count, BlendFunc blend,
                 const ShaderProgram* program = nullptr) override;
  void flush() override;
  std::uint32_t drawCalls() const override { return drawCalls_; }
  bool frameDrawn() const override { return frameDrawn_; }
  void requestRedraw() override { redraw_ = true; }
  GlyphAtlas* glyphAtlas(const std::shared_ptr<const FontFace>& face, float outlineWidth) override;
  void beginClipShape() override;
  void beginClipped() override;
  void endClipped() override;
  void endClip() override;
  void pushRenderTarget(unsigned framebuffer, int width, int height) override;
  void popRenderTarget() override;
  // Clips open now (0 outside every clipping node).
  int clipDepth() const { return clipDepth_; }

 private:
  // The frame's GL set-up and clear, once it is to be drawn; the stencil is cleared when clips
  // may be drawn.
  void startPicture(bool clearStencil);
  // Draws what is recorded now and starts a new list (before GL work outside the list).
  void drawPending();
  // Lays out and draws a list.
  void execute(DrawList& list);
  void applyState(const DrawList& list, std::uint32_t state);
  void applyClipStep(const DrawList::Step& step);
  // Points the vertex attributes at quad `first` of the uploaded vertices.
  void pointAttributes(std::size_t first);
  // The area drawn into now, in points.
  Rect area() const { return {0, 0, areaSize_.width, areaSize_.height}; }

  struct AtlasEntry {
    std::weak_ptr<const FontFace> face;
    const FontFace* key;
    float outlineWidth;
    // The atlas's outline stroker belongs to the face's FreeType library: it stays until the atlas
    // has gone, also when the fonts closed first (declared before the atlas, destroyed after it).
    std::shared_ptr<FontLibrary> library;
    std::unique_ptr<GlyphAtlas> atlas;
  };

  struct Target {
    int clipDepth;
    int framebuffer;
    int viewport[4];
    float projection[16];
    Size area;
  };
  void setProjection(float width, float height);
  // Makes the vertex and index buffers (the indices of kMaxBatchQuads quads, built once).
  void makeBuffers();

  // What a frame's picture depends on besides its list.
  struct FrameSetup {
    Size frame;
    Size visible;
    Color4F clear;
    std::uint64_t textures;  // textureContentVersion()
    bool operator==(const FrameSetup&) const = default;
  };

  GlTextureUploader uploader_;
  std::vector<Target> targets_;
  std::vector<AtlasEntry> atlases_;
  // The pages every glyph atlas packs into: text of any font and size draws from one texture.
  std::shared_ptr<GlyphPages> glyphPages_;
  Ptr<ShaderProgram> textureProgram_;
  Ptr<ShaderProgram> colorProgram_;
  unsigned vertexBuffer_;
  unsigned indexBuffer_;
  // The list being recorded, and that of the last frame drawn.
  DrawList list_;
  DrawList shown_;
  bool shownValid_;
  FrameSetup shownSetup_;
  FrameSetup setup_;
  Size areaSize_;
  bool inFrame_;
  // Part of the frame was drawn before its end (a render target or outside GL work came).
  bool committed_;
  bool redraw_;
  bool frameDrawn_;
  // First quad the vertex attributes point at.
  std::size_t attributeBase_;
  // GL state last set, so unchanged state is not set again.
  unsigned boundTexture_;
  BlendFunc boundBlend_;
  const ShaderProgram* boundProgram_;
  std::uint64_t boundProgramId_;
  std::uint64_t boundUniforms_;
  bool stateKnown_;
  float projection_[16];
  Color4F clear_;
  bool batching_;
  int clipDepth_;
  std::uint32_t frameCalls_;
  std::uint32_t drawCalls_;
  std::uint64_t totalDrawCalls_;
  std::uint64_t framesDrawn_;
  std::uint64_t framesSkipped_;
};

}  // namespace eng
