// Containers on mapped blocks keep their contents as they grow past the size
// from which blocks are mapped, and give them back whole.
#include "base/mapped_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arbolux {
namespace {

TEST(MappedMemory, ContainersGrowFromHeapBlocksIntoMappedOnesAndBack) {
  std::vector<uint64_t, MappedAllocator<uint64_t>> numbers;
  std::basic_string<char, std::char_traits<char>, MappedAllocator<char>> text;
  const size_t count = 4 * kMappedFrom / sizeof(uint64_t);
  for (size_t i = 0; i < count; ++i) {
    numbers.push_back(i * 2654435761u);
    text.push_back(static_cast<char>('a' + i % 26));
  }
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(numbers[i], i * 2654435761u) << i;
    ASSERT_EQ(text[i], static_cast<char>('a' + i % 26)) << i;
  }
  numbers.resize(3);
  numbers.shrink_to_fit();  // back to a heap block
  text.resize(3);
  text.shrink_to_fit();
  EXPECT_EQ(numbers, (std::vector<uint64_t, MappedAllocator<uint64_t>>{0, 2654435761u,
                                                                       5308871522u}));
  EXPECT_EQ(text, "abc");
}

TEST(MappedMemory, AnImpossibleSizeThrowsBadAlloc) {
  MappedAllocator<uint64_t> allocator;
  EXPECT_THROW(allocator.allocate(SIZE_MAX / 4), std::bad_alloc);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's heap ends the program instead
  EXPECT_THROW(allocator.allocate(SIZE_MAX / 16), std::bad_alloc);  // mmap refuses it
#endif
}

}  // namespace
}  // namespace arbolux
