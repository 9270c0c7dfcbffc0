#include "eng/render/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "eng/director.h"
#include "eng/font_face.h"
#include "eng/font_library.h"
#include "eng/log.h"
#include "eng/render/builtin_shaders.h"
#include "eng/render/glyph_atlas.h"

namespace eng {

namespace {

std::uint8_t scaleByAlpha(std::uint8_t c, std::uint8_t a) {
  unsigned v = static_cast<unsigned>(c) * a + 128;
  return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
}

}  // namespace

GlRenderer::GlRenderer()
    : vertexBuffer_(0),
      indexBuffer_(0),
      batchTexture_(0),
      batchProgram_(nullptr),
      batchUniforms_(0),
      boundTexture_(0),
      boundProgram_(nullptr),
      boundUniforms_(0),
      stateKnown_(false),
      projection_{},
      clear_{0, 0, 0, 1},
      batching_(true),
      clipDepth_(0),
      drawCalls_(0),
      totalDrawCalls_(0) {
  textureProgram_ =
      ShaderProgram::createFromSources(shaders::kVertex, shaders::kTextureColorFragment, "built-in texture-colour");
  colorProgram_ = ShaderProgram::createFromSources(shaders::kVertex, shaders::kColorFragment, "built-in colour");
  if (!textureProgram_ || !colorProgram_) log("renderer: the built-in programs failed to build; nothing will draw");
  std::vector<std::uint16_t> indices(kMaxBatchQuads * 6);
  for (std::size_t q = 0; q < kMaxBatchQuads; ++q) {
    auto base = static_cast<std::uint16_t>(q * 4);
    std::uint16_t* i = &indices[q * 6];
    // bl, br, tl and tr, br, tl: two triangles of one winding.
    i[0] = base;
    i[1] = static_cast<std::uint16_t>(base + 1);
    i[2] = static_cast<std::uint16_t>(base + 2);
    i[3] = static_cast<std::uint16_t>(base + 3);
    i[4] = static_cast<std::uint16_t>(base + 2);
    i[5] = static_cast<std::uint16_t>(base + 1);
  }
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  vertexBuffer_ = buffers[0];
  indexBuffer_ = buffers[1];
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  vertices_.reserve(1024 * 4);
  setTextureUploader(&uploader_);
}

GlRenderer::~GlRenderer() {
  if (textureUploader() == &uploader_) setTextureUploader(nullptr);
  atlases_.clear();
  GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
}

ShaderProgram* GlRenderer::loadProgram(const std::string& vertexFile, const std::string& fragmentFile) {
  ShaderProgram* p = ShaderProgram::createFromFiles(vertexFile, fragmentFile);
  if (p) return p;
  log("shader: using the built-in texture program in place of \"%s\" + \"%s\"", vertexFile.c_str(),
      fragmentFile.c_str());
  return textureProgram_.get();
}

// Orthographic projection, column-major: points (0..width, 0..height) to clip space (-1..1).
void GlRenderer::setProjection(float width, float height) {
  for (float& f : projection_) f = 0;
  projection_[0] = 2.0f / width;
  projection_[5] = 2.0f / height;
  projection_[10] = -1;
  projection_[12] = -1;
  projection_[13] = -1;
  projection_[15] = 1;
}

void GlRenderer::pushRenderTarget(unsigned framebuffer, int width, int height) {
  drawBatch();
  Target saved{};
  // The target has a stencil of its own: clips open outside do not reach into it.
  saved.clipDepth = clipDepth_;
  clipDepth_ = 0;
  glDisable(GL_STENCIL_TEST);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
  glGetIntegerv(GL_VIEWPORT, saved.viewport);
  std::copy(std::begin(projection_), std::end(projection_), saved.projection);
  targets_.push_back(saved);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  setProjection(static_cast<float>(width), static_cast<float>(height));
  glEnable(GL_BLEND);
  // The projection changed: the next batch sets its program's uniforms again.
  stateKnown_ = false;
}

void GlRenderer::popRenderTarget() {
  drawBatch();
  if (targets_.empty()) return;
  const Target t = targets_.back();
  targets_.pop_back();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(t.framebuffer));
  glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
  std::copy(std::begin(t.projection), std::end(t.projection), projection_);
  clipDepth_ = t.clipDepth;
  if (clipDepth_ > 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, clipDepth_, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  stateKnown_ = false;
}

GlyphAtlas* GlRenderer::glyphAtlas(const std::shared_ptr<const FontFace>& face, float outlineWidth) {
  if (!face) return nullptr;
  // Atlases of faces closed since go first: a new face may reuse the old one's address.
  std::erase_if(atlases_, [](const AtlasEntry& e) { return e.face.expired(); });
  for (AtlasEntry& e : atlases_) {
    if (e.key == face.get() && e.outlineWidth == outlineWidth) return e.atlas.get();
  }
  atlases_.push_back(
      {face, face.get(), outlineWidth, face->library(), std::make_unique<GlyphAtlas>(face->handle(), outlineWidth)});
  return atlases_.back().atlas.get();
}

void GlRenderer::beginFrame() {
  Director& d = Director::instance();
  Size frame = d.frameSize();
  Size visible = d.visibleSize();
  glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
  setProjection(visible.width, visible.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  vertices_.clear();
  stateKnown_ = false;
  clipDepth_ = 0;
  drawCalls_ = 0;
}

// The stencil holds the number of clips a pixel is inside. A shape drawn at depth d raises the
// pixels at d - 1 to d; the content draws where the stencil is d; the shape drawn again lowers
// them back, so that siblings and enclosing clips see their own counts.
void GlRenderer::beginClipShape() {
  drawBatch();
  ++clipDepth_;
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_EQUAL, clipDepth_ - 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

void GlRenderer::beginClipped() {
  drawBatch();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, clipDepth_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlRenderer::endClipped() {
  drawBatch();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_EQUAL, clipDepth_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
}

void GlRenderer::endClip() {
  drawBatch();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  clipDepth_ = std::max(0, clipDepth_ - 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  if (clipDepth_ == 0) {
    glDisable(GL_STENCIL_TEST);
  } else {
    glStencilFunc(GL_EQUAL, clipDepth_, 0xFF);
  }
}

void GlRenderer::endFrame() { drawBatch(); }

void GlRenderer::drawSolidRect(const Transform& world, const Rect& rect, Color4B color) {
  Quad q;
  q.bl = {world.apply({rect.minX(), rect.minY()}), 0, 0, color};
  q.br = {world.apply({rect.maxX(), rect.minY()}), 0, 0, color};
  q.tl = {world.apply({rect.minX(), rect.maxY()}), 0, 0, color};
  q.tr = {world.apply({rect.maxX(), rect.maxY()}), 0, 0, color};
  drawQuads(0, &q, 1, BlendFunc::alphaPremultiplied(), nullptr);
}

void GlRenderer::drawQuads(unsigned texture, const Quad* quads, std::size_t count, BlendFunc blend,
                           const ShaderProgram* program) {
  if (count == 0) return;
  const ShaderProgram* chosen = program ? program : (texture ? textureProgram_.get() : colorProgram_.get());
  if (!chosen) return;
  // A batch only grows while the state stays the same, so drawing order is kept.
  if (!vertices_.empty() && (texture != batchTexture_ || !(blend == batchBlend_) || chosen != batchProgram_ ||
                             chosen->uniformVersion() != batchUniforms_)) {
    drawBatch();
  }
  batchTexture_ = texture;
  batchBlend_ = blend;
  if (vertices_.empty()) {
    batchProgram_ = chosen;
    batchUniforms_ = chosen->uniformVersion();
    batchValues_ = chosen->uniformValues();
  }
  bool premultiply = blend.expectsPremultiplied();
  for (std::size_t i = 0; i < count; ++i) {
    if (vertices_.size() >= kMaxBatchQuads * 4) drawBatch();
    const QuadVertex* corners = &quads[i].bl;
    for (int c = 0; c < 4; ++c) {
      QuadVertex v = corners[c];
      if (premultiply && v.color.a != 255) {
        v.color.r = scaleByAlpha(v.color.r, v.color.a);
        v.color.g = scaleByAlpha(v.color.g, v.color.a);
        v.color.b = scaleByAlpha(v.color.b, v.color.a);
      }
      vertices_.push_back(v);
    }
    if (!batching_) drawBatch();
  }
}

void GlRenderer::applyState() {
  if (!stateKnown_ || boundProgram_ != batchProgram_ || boundUniforms_ != batchUniforms_) {
    glUseProgram(batchProgram_->glName());
    if (batchProgram_->mvpLocation() >= 0) glUniformMatrix4fv(batchProgram_->mvpLocation(), 1, GL_FALSE, projection_);
    if (batchProgram_->textureLocation() >= 0) glUniform1i(batchProgram_->textureLocation(), 0);
    ShaderProgram::applyUniforms(batchValues_);
    boundProgram_ = batchProgram_;
    boundUniforms_ = batchUniforms_;
  }
  if (!stateKnown_ || boundTexture_ != batchTexture_) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    boundTexture_ = batchTexture_;
  }
  if (!stateKnown_ || !(boundBlend_ == batchBlend_)) {
    glBlendFunc(batchBlend_.src, batchBlend_.dst);
    boundBlend_ = batchBlend_;
  }
  if (!stateKnown_) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(ShaderProgram::kPositionSlot);
    glEnableVertexAttribArray(ShaderProgram::kTexCoordSlot);
    glEnableVertexAttribArray(ShaderProgram::kColorSlot);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glVertexAttribPointer(ShaderProgram::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(ShaderProgram::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(ShaderProgram::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  }
  stateKnown_ = true;
}

void GlRenderer::flush() {
  drawBatch();
  // The caller is about to change GL state behind the renderer's back.
  stateKnown_ = false;
}

void GlRenderer::drawBatch() {
  if (vertices_.empty()) return;
  applyState();
  // Orphaning the buffer each time lets the driver keep drawing from the previous contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
  ++totalDrawCalls_;
  vertices_.clear();
}

}  // namespace eng
