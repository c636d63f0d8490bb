/*
 * Stores a name as a 4-byte length, the bytes and a NUL, so a 3-byte name takes 8 bytes. An arena
 * cuts these records from chunks, while assign allocates a block for one; release reads the
 * length's top bit to tell whether there is a block to delete.
 */
#include "tree/node_name.h"

#include <algorithm>
#include <stdexcept>

namespace arbolux {

namespace {

// Length in front, the bytes, a NUL: where the bytes start.
char* write(char* at, std::string_view bytes, uint32_t flags) {
  if (bytes.size() >= 0x80000000u) throw std::length_error("name too long");
  const uint32_t header = static_cast<uint32_t>(bytes.size()) | flags;
  std::memcpy(at, &header, 4);
  if (!bytes.empty()) std::memcpy(at + 4, bytes.data(), bytes.size());
  at[4 + bytes.size()] = '\0';
  return at + 4;
}

}  // namespace

const char NodeName::kEmpty[5] = {0, 0, 0, 0, 0};

const char* NameArena::keep(std::string_view bytes) {
  const size_t need = bytes.size() + 5;
  // What is left of the old chunk is given up; a record over 65536 bytes gets a chunk of its own
  // size.
  if (need > room_) {
    const size_t bytes = std::max(need, kChunkBytes);
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    next_ = chunks_.back().get();
    room_ = bytes;
  }
  const char* kept = write(next_, bytes, 0);
  next_ += need;
  room_ -= need;
  return kept;
}

void NodeName::assign(std::string_view bytes) {
  if (bytes.empty()) return release();
  // Checked before the allocation, as a throw from write would leak the block.
  if (bytes.size() >= 0x80000000u) throw std::length_error("name too long");
  char* block = new char[bytes.size() + 5];
  const char* kept = write(block, bytes, kHeapCopy);
  // Released after the copy, since bytes may view the name being replaced.
  release();
  chars_ = kept;
}

void NodeName::assignIn(NameArena& arena, std::string_view bytes) {
  const char* kept = arena.keep(bytes);
  release();
  chars_ = kept;
}

void NodeName::release() {
  if (header() & kHeapCopy) delete[] const_cast<char*>(chars_ - 4);
  chars_ = kEmpty + 4;
}

}  // namespace arbolux
