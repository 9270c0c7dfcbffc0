// Pool of fixed-size records for the frame's hot lists.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace eng {

// Fixed-size records handed out from large blocks, so that records made one after another lie
// one after another in memory and a pass over them reads ahead well (about a tenth to a fifth off
// the frame's timer and action passes over 10,000 nodes, bench_engine). Main thread only. Blocks
// are kept for reuse. Under AddressSanitizer the records come from the plain heap, so that it
// still sees every misuse; the test command also runs the engine tests once without it
// (tools/test.d/plain.sh), on the pool.
template <class T>
class RecordPool {
 public:
  void* take() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(sizeof(T));
#else
    if (!free_) grow();
    Free* f = free_;
    free_ = f->next;
    return f;
#endif
  }
  void give(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(p);
#else
    auto* f = static_cast<Free*>(p);
    f->next = free_;
    free_ = f;
#endif
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kPerBlock = 256;
  static constexpr std::size_t kStride =
      (sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  void grow() {
    blocks_.push_back(std::make_unique<Slab>());
    unsigned char* base = blocks_.back()->bytes;
    // Threaded so that the first record taken is the lowest address.
    for (std::size_t i = kPerBlock; i-- > 0;) give(base + i * kStride);
  }
  struct Slab {
    alignas(std::max_align_t) unsigned char bytes[kPerBlock * kStride];
  };
  std::vector<std::unique_ptr<Slab>> blocks_;
  Free* free_ = nullptr;
};

}  // namespace eng
