// Every allocation of the program that includes this (in one file only) is counted, so that a frame
// can show how many it makes.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> allocations{0};

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes the malloc inside the replaced operator new for a mismatch with these frees.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
