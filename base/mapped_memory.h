#pragma once
// Memory for big buffers that are filled, emptied and freed over and over by
// different threads (a scan's batches): each big block is mapped from the
// system on its own and given back to it when freed. From the heap, such
// blocks would stay with the arena of whichever thread freed them, where the
// rest of the program could not use them, and the process would keep their
// pages. Pages of a block never written take no memory.
#include <cstddef>
#include <limits>
#include <new>

namespace arbolux {

// Blocks from this size on are mapped; smaller ones come from the heap.
constexpr size_t kMappedFrom = size_t{16} << 10;

void* allocateMapped(size_t bytes);            // throws std::bad_alloc
void freeMapped(void* block, size_t bytes);    // bytes as allocated
// Gives the system back the whole pages inside [begin, begin + bytes) of a
// block still held (mapped or from the heap) whose contents are no longer
// needed: they take no memory and read as zeros after.
void releasePages(void* begin, size_t bytes);

template <class T>
struct MappedAllocator {
  using value_type = T;
  MappedAllocator() = default;
  template <class U>
  MappedAllocator(const MappedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateMapped(n * sizeof(T)));
  }
  void deallocate(T* block, size_t n) { freeMapped(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const MappedAllocator<U>&) const {
    return true;
  }
};

}  // namespace arbolux
