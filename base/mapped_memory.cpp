/*
 * Chooses between the heap and mmap from the block's size, and keeps no record of that choice in
 * the block.
 */
#include "base/mapped_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace arbolux {

namespace {
// Under the address sanitizer every block comes from the heap, where it
// checks each access.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapOnly = true;
#else
constexpr bool kHeapOnly = false;
#endif
}  // namespace

void* allocateMapped(size_t bytes) {
  if (bytes < kMappedFrom || kHeapOnly) return ::operator new(bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void releasePages(void* begin, size_t bytes) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounds the start up and the end down, so bytes outside the range keep their contents. With
  // 4096-byte pages, 10000 bytes from address 5000 release only 8192 to 12288.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void freeMapped(void* block, size_t bytes) {
  if (!block) return;
  // Must stay the same test as in allocateMapped, or a heap block could reach munmap.
  if (bytes < kMappedFrom || kHeapOnly) {
    ::operator delete(block);
    return;
  }
  munmap(block, bytes);
}

}  // namespace arbolux
