#include "eng/platform/sdl/sdl_view.h"

#include <SDL.h>

#include <algorithm>

#include "eng/director.h"
#include "eng/log.h"
#include "eng/renderer.h"

namespace eng {

std::unique_ptr<SdlView> SdlView::create(const std::string& title, Size design) {
  std::unique_ptr<SdlView> view(new SdlView());
  if (!view->init(title, design)) return nullptr;
  return view;
}

SdlView::SdlView() : window_(nullptr), context_(nullptr), open_(true) {}

bool SdlView::init(const std::string& title, Size design) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log("window: SDL video is not available (%s)", SDL_GetError());
    return false;
  }
  // One extra hold on SDL's GL library for the life of the process: closing the last window would
  // otherwise terminate the EGL display, which Mesa shares with every other context of the
  // process (a headless view), and unload the driver under them.
  static const bool glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glHeld) {
    log("window: SDL cannot load GL ES (%s)", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Fit the design's aspect into nine tenths of the usable screen, never above design size.
  SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
  SDL_GetDisplayUsableBounds(0, &usable);
  float aspect = design.width / design.height;
  float h = std::min(design.height, usable.h * 0.9f);
  float w = h * aspect;
  if (w > usable.w * 0.9f) {
    w = usable.w * 0.9f;
    h = w / aspect;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(w),
                             static_cast<int>(h), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    log("window: cannot open a GL ES 2.0 window (%s)", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    log("window: cannot make a GL ES 2.0 context (%s)", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(1);
  syncFrameSize();
  return true;
}

SdlView::~SdlView() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL video stays initialised for the life of the process (see init).
}

Size SdlView::frameSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlView::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlView::present() { SDL_GL_SwapWindow(window_); }

void SdlView::syncFrameSize() {
  int points = 0, ignored = 0;
  SDL_GetWindowSize(window_, &points, &ignored);
  Size pixels = frameSize();
  events_.setPixelsPerPoint(points > 0 ? pixels.width / static_cast<float>(points) : 1.0f);
  Director::instance().setFrameSize(pixels);
}

bool SdlView::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncFrameSize();
      // The window shows nothing it can keep: the next frame is drawn whether or not it changed.
      if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (Renderer* renderer = Director::instance().renderer()) renderer->requestRedraw();
      }
    }
    if (!events_.handle(event)) open_ = false;
  }
  return open_;
}

void SdlView::waitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

}  // namespace eng
