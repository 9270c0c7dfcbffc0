#include "eng/render/gl_renderer.h"

#include <GLES2/gl2.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>

#include "eng/director.h"
#include "eng/font_face.h"
#include "eng/font_library.h"
#include "eng/log.h"
#include "eng/render/builtin_shaders.h"
#include "eng/render/gl_texture.h"
#include "eng/render/glyph_atlas.h"
#include "eng/texture.h"

namespace eng {

namespace {

// Textures of several MiB come and go with the scenes, and the driver keeps their pixels in the C
// heap, which by default keeps freed blocks of the size it last saw for later (so a process that
// loaded and dropped a few sheets stays as large as all of them). Once a renderer exists, blocks
// of 256 KiB and more are mapped one by one and given back to the system when freed.
void returnLargeBlocks() {
  static const bool done = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
  (void)done;
}

}  // namespace

GlRenderer::GlRenderer()
    : vertexBuffer_(0),
      indexBuffer_(0),
      shownValid_(false),
      shownSetup_{},
      setup_{},
      inFrame_(false),
      committed_(false),
      redraw_(true),
      frameDrawn_(false),
      attributeBase_(0),
      boundTexture_(0),
      boundProgram_(nullptr),
      boundProgramId_(0),
      boundUniforms_(0),
      stateKnown_(false),
      projection_{},
      clear_{0, 0, 0, 1},
      batching_(true),
      clipDepth_(0),
      frameCalls_(0),
      drawCalls_(0),
      totalDrawCalls_(0),
      framesDrawn_(0),
      framesSkipped_(0) {
  returnLargeBlocks();
  textureProgram_ =
      ShaderProgram::createFromSources(shaders::kVertex, shaders::kTextureColorFragment, "built-in texture-colour");
  colorProgram_ = ShaderProgram::createFromSources(shaders::kVertex, shaders::kColorFragment, "built-in colour");
  if (!textureProgram_ || !colorProgram_) log("renderer: the built-in programs failed to build; nothing will draw");
  makeBuffers();
  setTextureUploader(&uploader_);
  list_.reset(area(), batching_);
}

void GlRenderer::makeBuffers() {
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
}

void GlRenderer::contextRestored() {
  // The old names died with the old context: forgotten, never deleted (the new context may have
  // given the same numbers to objects of its own).
  if (glyphPages_) glyphPages_->forget();
  atlases_.clear();
  glyphPages_.reset();
  targets_.clear();
  makeBuffers();
  ShaderProgram::rebuildAll();
  reloadTextures();
  noteGlContextRestored();
  stateKnown_ = false;
  shownValid_ = false;
  redraw_ = true;
  list_.reset(area(), batching_);
}

GlRenderer::~GlRenderer() {
  if (textureUploader() == &uploader_) setTextureUploader(nullptr);
  atlases_.clear();
  glyphPages_.reset();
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
  drawPending();
  Target saved{};
  // The target has a stencil of its own: clips open outside do not reach into it.
  saved.clipDepth = clipDepth_;
  clipDepth_ = 0;
  glDisable(GL_STENCIL_TEST);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
  glGetIntegerv(GL_VIEWPORT, saved.viewport);
  std::copy(std::begin(projection_), std::end(projection_), saved.projection);
  saved.area = areaSize_;
  targets_.push_back(saved);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  setProjection(static_cast<float>(width), static_cast<float>(height));
  areaSize_ = {static_cast<float>(width), static_cast<float>(height)};
  list_.reset(area(), batching_);
  glEnable(GL_BLEND);
  // The picture drawn there changes a texture.
  noteTextureContentChanged();
  // The projection changed: the next batch sets its program's uniforms again.
  stateKnown_ = false;
}

void GlRenderer::popRenderTarget() {
  drawPending();
  if (targets_.empty()) return;
  const Target t = targets_.back();
  targets_.pop_back();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(t.framebuffer));
  glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
  std::copy(std::begin(t.projection), std::end(t.projection), projection_);
  areaSize_ = t.area;
  list_.reset(area(), batching_);
  clipDepth_ = t.clipDepth;
  if (clipDepth_ > 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, clipDepth_, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  noteTextureContentChanged();
  stateKnown_ = false;
}

GlyphAtlas* GlRenderer::glyphAtlas(const std::shared_ptr<const FontFace>& face, float outlineWidth) {
  if (!face) return nullptr;
  // Atlases of faces closed since go first: a new face may reuse the old one's address.
  std::erase_if(atlases_, [](const AtlasEntry& e) { return e.face.expired(); });
  for (AtlasEntry& e : atlases_) {
    if (e.key == face.get() && e.outlineWidth == outlineWidth) return e.atlas.get();
  }
  if (!glyphPages_) glyphPages_ = std::make_shared<GlyphPages>();
  atlases_.push_back({face, face.get(), outlineWidth, face->library(),
                      std::make_unique<GlyphAtlas>(face->handle(), outlineWidth, glyphPages_)});
  return atlases_.back().atlas.get();
}

void GlRenderer::beginFrame() {
  Director& d = Director::instance();
  setup_.frame = d.frameSize();
  setup_.visible = d.visibleSize();
  setProjection(setup_.visible.width, setup_.visible.height);
  areaSize_ = setup_.visible;
  // Whatever was recorded outside a frame and never drawn is dropped.
  list_.reset(area(), batching_);
  inFrame_ = true;
  committed_ = false;
  clipDepth_ = 0;
  frameCalls_ = 0;
}

void GlRenderer::startPicture(bool clearStencil) {
  // At most one frame in the driver at a time: the previous one is finished first. A software
  // driver keeps every queued frame's commands, bins and vertex storage until it has drawn it, so
  // frames drawn with nothing shown between them (tests, staging) would pile up without bound.
  glFinish();
  glViewport(0, 0, static_cast<GLsizei>(setup_.frame.width), static_cast<GLsizei>(setup_.frame.height));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  if (clearStencil) {
    glClearStencil(0);
    glStencilMask(0xFF);
    buffers |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(buffers);
  stateKnown_ = false;
}

void GlRenderer::endFrame() {
  if (!inFrame_) {
    drawPending();
    return;
  }
  inFrame_ = false;
  setup_.clear = clear_;
  setup_.textures = textureContentVersion();
  list_.layOut();
  if (!committed_ && !redraw_ && shownValid_ && setup_ == shownSetup_ && list_.sameAs(shown_)) {
    // The picture on screen is this frame's already.
    ++framesSkipped_;
    frameDrawn_ = false;
    list_.reset(area(), batching_);
    return;
  }
  if (!committed_) {
    bool clips = false;
    for (const DrawList::Step& step : list_.steps()) clips = clips || step.op != DrawList::Op::Quads;
    startPicture(clips);
  }
  execute(list_);
  // Handed to the driver now, to be drawn while the next frame is updated.
  glFlush();
  // A frame drawn in parts cannot be told the same as the next one.
  shownValid_ = !committed_;
  shownSetup_ = setup_;
  std::swap(list_, shown_);
  list_.reset(area(), batching_);
  redraw_ = false;
  frameDrawn_ = true;
  ++framesDrawn_;
  drawCalls_ = frameCalls_;
}

void GlRenderer::drawPending() {
  if (inFrame_ && !committed_ && targets_.empty()) {
    // The frame's first GL work: it is drawn from here on, in parts.
    startPicture(true);
    committed_ = true;
  }
  list_.layOut();
  execute(list_);
  list_.reset(area(), batching_);
}

void GlRenderer::beginClipShape() {
  ++clipDepth_;
  list_.addClipStep(DrawList::Op::ClipShape, clipDepth_);
}

void GlRenderer::beginClipped() { list_.addClipStep(DrawList::Op::Clipped, clipDepth_); }

void GlRenderer::endClipped() { list_.addClipStep(DrawList::Op::ClippedEnd, clipDepth_); }

void GlRenderer::endClip() {
  clipDepth_ = std::max(0, clipDepth_ - 1);
  list_.addClipStep(DrawList::Op::ClipEnd, clipDepth_);
}

// The stencil holds the number of clips a pixel is inside. A shape drawn at depth d raises the
// pixels at d - 1 to d; the content draws where the stencil is d; the shape drawn again lowers
// them back, so that siblings and enclosing clips see their own counts.
void GlRenderer::applyClipStep(const DrawList::Step& step) {
  const int d = step.depth;
  switch (step.op) {
    case DrawList::Op::ClipShape:
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xFF);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilFunc(GL_EQUAL, d - 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      break;
    case DrawList::Op::Clipped:
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_EQUAL, d, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case DrawList::Op::ClippedEnd:
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilFunc(GL_EQUAL, d, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      break;
    case DrawList::Op::ClipEnd:
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      if (d == 0) {
        glDisable(GL_STENCIL_TEST);
      } else {
        glStencilFunc(GL_EQUAL, d, 0xFF);
      }
      break;
    case DrawList::Op::Quads:
      break;
  }
}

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
  const ShaderProgram* chosen = program ? program : (texture ? textureProgram_.get() : colorProgram_.get());
  if (!chosen || count == 0) return;
  list_.addQuads(texture, blend, chosen, quads, count);
}

void GlRenderer::applyState(const DrawList& list, std::uint32_t index) {
  const DrawList::State& s = list.states()[index];
  if (!stateKnown_ || boundProgram_ != s.program || boundProgramId_ != s.programId ||
      boundUniforms_ != s.uniformVersion) {
    glUseProgram(s.program->glName());
    if (s.program->mvpLocation() >= 0) glUniformMatrix4fv(s.program->mvpLocation(), 1, GL_FALSE, projection_);
    if (s.program->textureLocation() >= 0) glUniform1i(s.program->textureLocation(), 0);
    const auto& values = list.values();
    ShaderProgram::applyUniforms(values.data() + s.firstValue, s.valueCount);
    boundProgram_ = s.program;
    boundProgramId_ = s.programId;
    boundUniforms_ = s.uniformVersion;
  }
  if (!stateKnown_ || boundTexture_ != s.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    boundTexture_ = s.texture;
  }
  if (!stateKnown_ || !(boundBlend_ == s.blend)) {
    glBlendFunc(s.blend.src, s.blend.dst);
    boundBlend_ = s.blend;
  }
  stateKnown_ = true;
}

void GlRenderer::pointAttributes(std::size_t first) {
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  const std::size_t base = first * 4 * sizeof(QuadVertex);
  auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  glVertexAttribPointer(ShaderProgram::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(QuadVertex, position)));
  glVertexAttribPointer(ShaderProgram::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, u)));
  glVertexAttribPointer(ShaderProgram::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(QuadVertex, color)));
  attributeBase_ = first;
}

void GlRenderer::flush() {
  drawPending();
  // The caller is about to change GL state, or pixels, behind the renderer's back.
  stateKnown_ = false;
  noteTextureContentChanged();
}

void GlRenderer::execute(DrawList& list) {
  if (list.empty()) return;
  const std::vector<QuadVertex>& vertices = list.vertices();
  // One upload for the whole list; orphaning the buffer lets the driver keep drawing from the
  // previous contents.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  if (!vertices.empty()) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
  }
  glEnableVertexAttribArray(ShaderProgram::kPositionSlot);
  glEnableVertexAttribArray(ShaderProgram::kTexCoordSlot);
  glEnableVertexAttribArray(ShaderProgram::kColorSlot);
  pointAttributes(0);
  for (const DrawList::Step& step : list.steps()) {
    if (step.op != DrawList::Op::Quads) {
      applyClipStep(step);
      continue;
    }
    if (step.quads == 0) continue;
    applyState(list, step.state);
    // The shared indices reach kMaxBatchQuads quads past the attributes' first quad.
    for (std::size_t q = step.firstQuad, end = step.firstQuad + step.quads; q < end;) {
      const std::size_t n = std::min(end - q, kMaxBatchQuads);
      if (q + n > attributeBase_ + kMaxBatchQuads) pointAttributes(q);
      const std::size_t skip = (q - attributeBase_) * 6 * sizeof(std::uint16_t);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(skip));
      ++frameCalls_;
      ++totalDrawCalls_;
      q += n;
    }
  }
  if (!inFrame_) drawCalls_ = frameCalls_;
}

}  // namespace eng
