#include "examples/example_stage.h"

#include <cstdio>

#include "eng/director.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"

// Mesa keeps dynamic thread-local storage that this toolchain's LeakSanitizer misreads at exit
// ("Tracer caught signal 11"); not tracking __tls_get_addr avoids it, the leak check stays on.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }

namespace example {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

ExampleStage::ExampleStage() : failures_(0) {
  eng::Director& director = eng::Director::instance();
  director.setDesignResolution({640, 960}, eng::ResolutionPolicy::FixedWidth);
  view_ = eng::HeadlessView::create(320, 480);
  if (!view_) {
    std::printf("no headless GL context here: the scene runs undrawn\n");
    return;
  }
  renderer_ = std::make_unique<eng::GlRenderer>();
  director.setFrameSize(view_->frameSize());
  director.setView(view_.get());
  director.setRenderer(renderer_.get());
}

ExampleStage::~ExampleStage() {
  // The scene, the director and the texture and font caches go first: they free GL names.
  eng::resetAllSingletons();
  renderer_.reset();
  view_.reset();
}

void ExampleStage::run(eng::Scene* scene) {
  eng::Director::instance().runWithScene(scene);
  step();
}

void ExampleStage::step(int n) {
  for (int i = 0; i < n; ++i) {
    eng::Director::instance().step(kFrame);
    if (view_) view_->present();
  }
}

void ExampleStage::touch(eng::TouchPhase phase, eng::Vec2 point, int id) {
  // The desktop loop queues the same call with Director::queueInput() for the next input phase;
  // between two frames it may as well be made at once.
  eng::Director::instance().eventDispatcher().handleTouches(phase, {{id, point}});
}

void ExampleStage::tap(eng::Vec2 point, int id) {
  touch(eng::TouchPhase::Began, point, id);
  touch(eng::TouchPhase::Ended, point, id);
  step();
}

void ExampleStage::drag(eng::Vec2 from, eng::Vec2 to, int frames) {
  touch(eng::TouchPhase::Began, from, 0);
  step();
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    touch(eng::TouchPhase::Moved, from + (to - from) * t, 0);
    step();
  }
  touch(eng::TouchPhase::Ended, to, 0);
}

void ExampleStage::expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures_;
  std::printf("FAILED: %s\n", what.c_str());
}

void ExampleStage::save(const std::string& pngPath) {
  if (!view_) return;
  if (view_->savePng(pngPath)) {
    std::printf("wrote %s\n", pngPath.c_str());
  } else {
    expect(false, "writing " + pngPath);
  }
}

int ExampleStage::result() const {
  if (failures_ > 0) return 1;
  return view_ ? 0 : kSkipped;
}

std::string pngPath(int argc, char** argv, const std::string& name) { return argc > 1 ? argv[1] : name + ".png"; }

}  // namespace example
