/*
 * Packs names one after another into chunks that are never moved, so returned pointers last as
 * long as the arena's chunks.
 */
#include "tree/name_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace arbolux {

const char* NameArena::keep(std::string_view bytes) {
  if (bytes.size() >= 0x80000000u) throw std::length_error("name too long");
  const size_t need = bytes.size() + 5;
  // What is left of the old chunk stays unused. A name too long for kChunkBytes gets a chunk of
  // exactly its need.
  if (need > room_) {
    const size_t chunk = std::max(need, kChunkBytes);
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
    next_ = chunks_.back().get();
    room_ = chunk;
  }
  // Length in front, the bytes, a NUL.
  const auto length = static_cast<uint32_t>(bytes.size());
  std::memcpy(next_, &length, 4);
  if (!bytes.empty()) std::memcpy(next_ + 4, bytes.data(), bytes.size());
  next_[4 + bytes.size()] = '\0';
  const char* kept = next_ + 4;
  next_ += need;
  room_ -= need;
  return kept;
}

}  // namespace arbolux
