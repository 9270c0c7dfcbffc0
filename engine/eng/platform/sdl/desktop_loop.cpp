#include "eng/platform/sdl/desktop_loop.h"

#include <SDL.h>

#include <memory>

#include "eng/application.h"
#include "eng/audio.h"
#include "eng/audio/sdl_mixer/sdl_mixer_audio.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/platform/sdl/sdl_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/shutdown.h"

namespace eng {

int runDesktop(Application& app, const std::string& title) {
  Director& director = Director::instance();
  std::unique_ptr<SdlView> view = SdlView::create(title, director.designResolution());
  if (!view) return 1;
  auto renderer = std::make_unique<GlRenderer>();
  director.setView(view.get());
  director.setRenderer(renderer.get());
  Audio::setInstance(SdlMixerAudio::create());

  int code = 0;
  if (app.applicationDidFinishLaunching()) {
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!director.isEnding() && view->pollEvents()) {
      if (!director.isAnimating()) {
        // Minimised: no frames, only events.
        view->waitForEvent(100);
        last = SDL_GetPerformanceCounter();
        continue;
      }
      std::uint64_t now = SDL_GetPerformanceCounter();
      double elapsed = static_cast<double>(now - last) / ticks;
      double interval = director.animationInterval();
      if (elapsed < interval) {
        // Swap with vertical sync paces most drivers; this covers the rest.
        SDL_Delay(static_cast<std::uint32_t>((interval - elapsed) * 1000.0));
        continue;
      }
      last = now;
      director.frame(static_cast<float>(elapsed));
      // A frame that would show the same picture is not drawn: nothing to swap.
      if (renderer->frameDrawn()) view->present();
    }
  } else {
    log("app: launch declined; closing");
  }
  // Scenes go while the context and the audio still exist.
  shutdownEngine();
  Audio::setInstance(nullptr);
  renderer.reset();
  view.reset();
  return code;
}

}  // namespace eng
