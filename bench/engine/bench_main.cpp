// Entry of the engine benchmarks.
#include "../bench_main.h"

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
