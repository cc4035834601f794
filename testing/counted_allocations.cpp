/*
 * Replaces global new and delete with versions over malloc and free that keep two counters, the
 * bytes held now and their peak. The forms of new end in Allocate and those of delete in Release;
 * both add up the allocator's own block sizes, so freeing a block takes off what it added.
 */
#include "testing/counted_allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which new would take for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) {
    const std::size_t now = inUse += malloc_usable_size(block);
    std::size_t seen = peak;
    // A failed exchange reloads `seen`, so the loop ends once this thread's total is stored or
    // another has stored one as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
  }
  return block;
}

void Release(void* block) noexcept {
  if (!block) return;
  // The size must be asked while the block is still allocated.
  inUse -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

// The sanitizers' own replacements count the same way: sizes are asked of the
// allocator, which knows them with or without them.
void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}

namespace vitogram::test {

std::size_t BytesInUse() {
  return inUse;
}

std::size_t StartPeak() {
  const std::size_t now = inUse;
  peak = now;
  return now;
}

std::size_t PeakSince(std::size_t start) {
  return peak - start;
}

}  // namespace vitogram::test
