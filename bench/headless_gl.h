// A headless GL ES context and renderer that live for the whole benchmark run (each benchmark
// makes a fresh engine around them), and the process's resident memory.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"

namespace bench {

struct HeadlessGl {
  std::unique_ptr<eng::HeadlessView> view = eng::HeadlessView::create(640, 960);
  std::unique_ptr<eng::GlRenderer> renderer = view ? std::make_unique<eng::GlRenderer>() : nullptr;

  // The one context of the run; null (and the benchmark skipped with a reason) without EGL.
  static HeadlessGl* get(benchmark::State& state) {
    static HeadlessGl* gl = new HeadlessGl();
    if (gl->view) return gl;
    state.SkipWithError("no headless EGL context");
    return nullptr;
  }
};

// A "VmRSS" or "VmHWM" line of /proc/self/status, in MiB (0 when unreadable).
inline double residentMiB(const char* field = "VmRSS") {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
  std::fclose(f);
  return kib / 1024.0;
}

}  // namespace bench
