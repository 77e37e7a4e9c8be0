// The one entry point of gw_bench; benchmark files only register benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
