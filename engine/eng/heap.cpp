/*
 * Applies the glibc heap limits and trims on request; with other libraries only the release count
 * changes.
 */
#include "eng/heap.h"

#include <malloc.h>

#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_releases{0};
}  // namespace

void configureHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapOwnPagesFrom));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeepsFreeTop));
#endif
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  // Relaxed order is enough, as the counter guards no other data.
  g_releases.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t heapReleases() { return g_releases.load(std::memory_order_relaxed); }

}  // namespace eng
