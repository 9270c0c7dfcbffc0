// The OpenGL ES 2.0 renderer: quads batched by texture, blend and program in drawing order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/ptr.h"
#include "eng/render/gl_texture_uploader.h"
#include "eng/render/shader_program.h"
#include "eng/renderer.h"

namespace eng {

class FontLibrary;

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

  // Colour the frame is cleared to (straight RGBA, 0..1).
  void setClearColor(Color4F color) { clear_ = color; }
  // Off: every quad is its own draw call (the baseline the batching is measured against).
  void setBatching(bool on) { batching_ = on; }
  // The built-in texture-times-colour and colour-only programs.
  ShaderProgram* textureProgram() const { return textureProgram_.get(); }
  ShaderProgram* colorProgram() const { return colorProgram_.get(); }
  // A program from two GLSL ES source files; when either fails to read, compile or link, one
  // log line and the built-in texture program instead (never null).
  ShaderProgram* loadProgram(const std::string& vertexFile, const std::string& fragmentFile);
  // Draw calls since the renderer was made.
  std::uint64_t totalDrawCalls() const { return totalDrawCalls_; }

  void beginFrame() override;
  void endFrame() override;
  void drawSolidRect(const Transform& world, const Rect& rect, Color4B color) override;
  void drawQuads(unsigned texture, const Quad* quads, std::size_t count, BlendFunc blend,
                 const ShaderProgram* program = nullptr) override;
  void flush() override;
  std::uint32_t drawCalls() const override { return drawCalls_; }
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
  void applyState();
  // Draws the batch being filled (one draw call) and empties it.
  void drawBatch();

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
  };
  void setProjection(float width, float height);

  GlTextureUploader uploader_;
  std::vector<Target> targets_;
  std::vector<AtlasEntry> atlases_;
  Ptr<ShaderProgram> textureProgram_;
  Ptr<ShaderProgram> colorProgram_;
  unsigned vertexBuffer_;
  unsigned indexBuffer_;
  std::vector<QuadVertex> vertices_;
  // State of the batch being filled.
  unsigned batchTexture_;
  BlendFunc batchBlend_;
  const ShaderProgram* batchProgram_;
  std::uint64_t batchUniforms_;
  // The batch program's uniform values when the batch began (later changes start a new batch).
  std::vector<ShaderProgram::Value> batchValues_;
  // GL state last set, so unchanged state is not set again.
  unsigned boundTexture_;
  BlendFunc boundBlend_;
  const ShaderProgram* boundProgram_;
  std::uint64_t boundUniforms_;
  bool stateKnown_;
  float projection_[16];
  Color4F clear_;
  bool batching_;
  int clipDepth_;
  std::uint32_t drawCalls_;
  std::uint64_t totalDrawCalls_;
};

}  // namespace eng
