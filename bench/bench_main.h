// The entry of a benchmark executable: the heap set up as the game sets it (so that memory figures
// are the game's), then Google Benchmark's own main.
#pragma once

#include <benchmark/benchmark.h>

#include "eng/heap.h"

namespace bench {

inline int runBenchmarks(int argc, char** argv) {
  eng::configureHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
