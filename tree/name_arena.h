#pragma once
// Where a loaded tree keeps its names together: the bytes of each path
// component, as the system gave them, with their length in front (4 bytes)
// and a NUL after them, in chunks, so that an entry holds one pointer to
// its name and no heap block of its own.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace arbolux {

class NameArena {
 public:
  // The bytes kept, with their length in front; returns where they start.
  // Throws std::length_error for a name of 2 GiB or more.
  const char* keep(std::string_view bytes);

 private:
  static constexpr size_t kChunkBytes = size_t{1} << 16;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;  // the free bytes of the last chunk
  size_t room_ = 0;
};

}  // namespace arbolux
