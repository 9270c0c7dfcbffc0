// Entry of the engine benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
