#include "eng/render_texture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <string>

#include "eng/director.h"
#include "eng/image_info.h"
#include "eng/log.h"
#include "eng/render/gl_texture.h"
#include "eng/renderer.h"
#include "eng/sprite.h"
#include "eng/texture.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) { return createObject<RenderTexture>(width, height); }

RenderTexture::RenderTexture()
    : framebuffer_(0), depthStencil_(0), context_(0), width_(0), height_(0), drawing_(false), pushed_(false) {}

RenderTexture::~RenderTexture() {
  // Names of a lost context died with it.
  if (context_ != glContextGeneration()) return;
  if (framebuffer_) {
    GLuint fb = framebuffer_;
    glDeleteFramebuffers(1, &fb);
  }
  if (depthStencil_) {
    GLuint rb = depthStencil_;
    glDeleteRenderbuffers(1, &rb);
  }
}

bool RenderTexture::init(int width, int height) {
  if (width < 1 || height < 1) {
    log("RenderTexture: size %d x %d taken as at least 1 x 1", width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
  }
  width_ = width;
  height_ = height;
  ImageInfo info;
  info.width = width;
  info.height = height;
  // The key names the target uniquely; it is no file, and no cache holds it.
  texture_ = Texture::create("render-texture:" + std::to_string(objectId()), info);
  if (!texture_) return false;
  if (textureUploader()) {
    // A GL renderer runs: the picture gets its own texture and framebuffer. A picture drawn at
    // run time cannot be read again: after a lost context it starts out transparent.
    texture_->setGlName(makeTexture(width, height, nullptr));
    texture_->setReloader([width, height](Texture& t) { t.setGlName(makeTexture(width, height, nullptr)); });
    makeFramebuffer();
  }
  sprite_ = Sprite::createWithTexture(texture_.get());
  sprite_->setFlippedY(true);
  sprite_->setAnchorPoint({0, 0});
  addChild(sprite_.get());
  setContentSize({static_cast<float>(width), static_cast<float>(height)});
  return true;
}

void RenderTexture::makeFramebuffer() {
  context_ = glContextGeneration();
  GLuint fb = 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(), 0);
  // A stencil of its own, so that clipping nodes drawn into the picture clip.
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
  depthStencil_ = rb;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("RenderTexture: GL cannot draw into a %d x %d texture", width_, height_);
    glDeleteFramebuffers(1, &fb);
    fb = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  framebuffer_ = fb;
}

void RenderTexture::begin() {
  if (drawing_) {
    log("RenderTexture: begin while drawing");
    return;
  }
  drawing_ = true;
  // Made in a context since lost: made again for the texture's new name.
  if (textureUploader() && texture_ && context_ != glContextGeneration()) makeFramebuffer();
  Renderer* renderer = Director::instance().renderer();
  if (!renderer || !framebuffer_) return;
  renderer->pushRenderTarget(framebuffer_, width_, height_);
  pushed_ = true;
  // Clipping starts from an empty stencil; the picture's colour is kept.
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  if (pushed_) clearBound(r, g, b, a);
}

void RenderTexture::drawNode(Node* node) {
  if (!drawing_) {
    log("RenderTexture: drawNode outside begin and end draws nothing");
    return;
  }
  Renderer* renderer = Director::instance().renderer();
  if (!pushed_ || !renderer || !node) return;
  node->visit(*renderer, Transform::identity());
}

void RenderTexture::end() {
  if (!drawing_) {
    log("RenderTexture: end without begin");
    return;
  }
  drawing_ = false;
  if (!pushed_) return;
  pushed_ = false;
  if (Renderer* renderer = Director::instance().renderer()) renderer->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  bool wasDrawing = drawing_;
  if (!wasDrawing) begin();
  if (pushed_) clearBound(r, g, b, a);
  if (!wasDrawing) end();
}

void RenderTexture::clearBound(float r, float g, float b, float a) {
  // The batch drawn so far belongs to the picture before the clear.
  if (Renderer* renderer = Director::instance().renderer()) renderer->flush();
  glClearColor(r * a, g * a, b * a, a);  // premultiplied
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace eng
