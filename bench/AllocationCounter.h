#pragma once
#include <cstdint>

namespace gw_bench {
// Heap allocations made by the whole process so far (the bench binary
// replaces the global operator new to count them).
uint64_t Allocations();
}  // namespace gw_bench
