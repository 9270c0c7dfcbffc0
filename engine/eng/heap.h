// The process heap's policy: big blocks go back to the system as soon as they are freed, and the
// small ones freed by a scene that ended are returned when the next scene has drawn its first frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// Blocks of at least this many bytes (a decoded sheet, a texture's storage in a software GL
// driver, a frame buffer) get pages of their own, unmapped when freed.
constexpr std::size_t kHeapOwnPagesFrom = std::size_t{1} << 20;

// Free memory at the top of the heap up to this much is kept for the next allocations instead of
// being handed back at each free: a burst of effects frees and takes a few MB every frame, and
// giving them back only to fault them in again costs more than the frame's own work.
// releaseFreeHeap() still returns all of it after a scene change.
constexpr std::size_t kHeapKeepsFreeTop = std::size_t{16} << 20;

// Fixes the allocator's threshold for blocks with pages of their own at kHeapOwnPagesFrom. Left to
// itself the allocator raises that threshold to the largest block freed so far, after which every
// decoded picture and texture is carved from the heap, and the heap keeps its high-water mark for
// the life of the process. Fixing it also fixes the free top the heap keeps (glibc's default of
// 128 KiB once the threshold is set): set to kHeapKeepsFreeTop. Call once, first thing in main (a
// no-op where another allocator runs, such as a sanitizer's).
void configureHeap();

// Hands the free pages of every heap arena back to the system. Cheap enough for a scene change,
// not for every frame.
void releaseFreeHeap();

// How many times releaseFreeHeap has run in this process.
std::uint64_t heapReleases();

}  // namespace eng
