#pragma once
// One field of every entry of a big tree: an array that grows in chunks, so
// growing never copies what it holds nor needs twice its size meanwhile (a
// vector would, for 10 million entries, hold the old and the new block at
// once). Chunks are mapped memory: given back to the system when freed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/mapped_memory.h"

namespace arbolux {

template <class T>
class Column {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  static constexpr size_t kChunkShift = 16;  // entries a chunk: 65,536
  static constexpr size_t kChunkSize = size_t{1} << kChunkShift;

  Column() = default;
  Column(Column&&) noexcept = default;
  Column& operator=(Column&&) noexcept = default;

  size_t size() const { return size_; }
  T& operator[](size_t i) { return chunks_[i >> kChunkShift][i & (kChunkSize - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kChunkShift][i & (kChunkSize - 1)]; }

  // Room for one more entry: push_back then cannot throw. May throw
  // std::bad_alloc; nothing changes then.
  void prepare() {
    if ((size_ & (kChunkSize - 1)) == 0 && (size_ >> kChunkShift) == chunks_.size()) addChunk();
  }
  // May throw std::bad_alloc (unless prepared); nothing changes then.
  void push_back(const T& value) {
    prepare();
    (*this)[size_++] = value;
  }
  // count entries of value at the end.
  void resize(size_t count, const T& value = T()) {
    while (size_ < count) push_back(value);
    if (count < size_) size_ = count;  // the chunks stay
  }
  // The memory it holds, in bytes.
  size_t capacityBytes() const { return chunks_.size() * kChunkSize * sizeof(T); }

 private:
  struct Free {
    void operator()(T* chunk) const { freeMapped(chunk, kChunkSize * sizeof(T)); }
  };
  void addChunk() {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.emplace_back(static_cast<T*>(allocateMapped(kChunkSize * sizeof(T))));
  }

  std::vector<std::unique_ptr<T[], Free>> chunks_;
  size_t size_ = 0;
};

}  // namespace arbolux
