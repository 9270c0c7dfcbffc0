/*
 * Provides a GL ES 2.0 context and an offscreen framebuffer without any window system. create
 * builds the object and runs init, which opens a display, makes a context current with no surface
 * and attaches renderbuffers to a framebuffer for drawing. Each handle is stored as soon as it
 * exists, so when init fails midway the destructor releases what was made. Reading back and saving
 * use the same framebuffer and need the context to be current.
 */
#include "eng/platform/egl_headless/headless_view.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "eng/image/png_codec.h"
#include "eng/log.h"
#include "eng/render/gl_texture.h"

namespace eng {

namespace {

// Matches whole names in a space-separated list. A plain substring search would find
// "EGL_EXT_platform" inside "EGL_EXT_platform_device"; here the character after the match must be
// a space or the end. A null list, as EGL may return, has no extensions.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// The surfaceless display when Mesa offers it, else the first EGL device (both need no window
// system). EGL_NO_DISPLAY when neither works.
EGLDisplay openDisplay(std::string* why) {
  // Asking with EGL_NO_DISPLAY yields the client extensions, which are known before any display is
  // open.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    *why = "EGL has no eglGetPlatformDisplayEXT";
    return EGL_NO_DISPLAY;
  }
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    *why = "the surfaceless platform did not initialise";
  } else {
    *why = "EGL lacks EGL_MESA_platform_surfaceless";
  }
  if (hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (queryDevices && queryDevices(8, devices, &count)) {
      // Takes the first device that initialises; a device may be listed although its driver cannot
      // start.
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
      }
    }
    *why += "; no EGL device initialised";
  }
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height) {
  std::unique_ptr<HeadlessView> view(new HeadlessView(width, height));
  // On failure the unique_ptr destroys the half-built view, which cleans up the context if one was
  // made.
  if (!view->init()) return nullptr;
  return view;
}

HeadlessView::HeadlessView(int width, int height)
    : width_(width),
      height_(height),
      display_(EGL_NO_DISPLAY),
      context_(EGL_NO_CONTEXT),
      framebuffer_(0),
      colorBuffer_(0),
      depthStencilBuffer_(0) {}

bool HeadlessView::init() {
  if (width_ <= 0 || height_ <= 0) {
    log("headless: bad frame size %d x %d", width_, height_);
    return false;
  }
  std::string why;
  EGLDisplay display = openDisplay(&why);
  if (display == EGL_NO_DISPLAY) {
    log("headless: no EGL display without a window system (%s)", why.c_str());
    return false;
  }
  display_ = display;
  // eglCreateContext makes a context for the API bound at that moment, so this has to come first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    log("headless: EGL cannot bind the GL ES API (0x%04x)", eglGetError());
    return false;
  }
  // A surface type of 0 asks for no surface support. Left out, EGL would default to window support
  // and could reject each config of a display that has no windows.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // A null config is still usable if the display supports contexts without one, which the next
  // test checks.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) config = nullptr;
  const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!config && !hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
    log("headless: no GL ES 2.0 config and no config-less contexts");
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    log("headless: cannot make a GL ES 2.0 context (0x%04x)", eglGetError());
    return false;
  }
  context_ = context;
  // Without a surface there is no default framebuffer to draw into, hence the framebuffer object
  // below.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    log("headless: cannot make the context current without a surface (0x%04x)", eglGetError());
    return false;
  }
  GLuint names[2] = {0, 0};
  glGenRenderbuffers(2, names);
  colorBuffer_ = names[0];
  depthStencilBuffer_ = names[1];
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
  GLuint fb = 0;
  glGenFramebuffers(1, &fb);
  framebuffer_ = fb;
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  // GL ES 2.0 has no combined attachment point, so the packed depth and stencil buffer is attached
  // twice, once for each role.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log("headless: the %d x %d framebuffer is incomplete (0x%04x)", width_, height_, status);
    return false;
  }
  // No surface supplied a size, so the viewport must be set by hand to cover the framebuffer.
  glViewport(0, 0, width_, height_);
  return true;
}

HeadlessView::~HeadlessView() {
  if (context_ != EGL_NO_CONTEXT) {
    auto display = static_cast<EGLDisplay>(display_);
    // GL names mean something only within their own context. Deleting them while another is
    // current could free that context's objects; if ours is not current, they go with it, as it
    // shares with no other.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) {
      GLuint fb = framebuffer_;
      if (fb) glDeleteFramebuffers(1, &fb);
      GLuint names[2] = {colorBuffer_, depthStencilBuffer_};
      glDeleteRenderbuffers(2, names);
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
  }
  // The display stays initialised: EGL hands the same one to the next view of the process.
}

void HeadlessView::present() { glFinish(); }

Image HeadlessView::readPixels() const {
  // Drawing may have left another framebuffer bound, so ours is bound first; it stays bound
  // afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return readFramebuffer(width_, height_);
}

bool HeadlessView::savePng(const std::string& path) const { return writePng(readPixels(), path); }

std::string HeadlessView::glRendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on error, and building a string from null is undefined.
  return name ? name : "";
}

}  // namespace eng
