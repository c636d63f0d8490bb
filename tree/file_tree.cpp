/*
 * Holds FileTree's size checks, its lookups of names and hard-link identities, and the sizing of
 * the columns that layout and beams fill later.
 */
#include "tree/file_tree.h"

#include <algorithm>
#include <cstring>

namespace arbolux {

// The budget: what every entry takes, a name of 30 bytes included, within 150.
static_assert(FileTree::kHotBytes == 57 && FileTree::kLayoutBytes == 32 &&
              FileTree::kBeamBytes == 24);
// With a 30-byte name this comes to 57 + 32 + 24 + 5 + 30 = 148.
static_assert(FileTree::kHotBytes + FileTree::kLayoutBytes + FileTree::kBeamBytes + 5 + 30 <= 150,
              "an entry of the file tree grew past its budget (see file_tree.h)");

std::string_view FileTree::name(Index i) const {
  const char* bytes = name_[i];
  uint32_t length;
  // Copied rather than read through a cast pointer, as names are packed without alignment.
  std::memcpy(&length, bytes - 4, 4);
  return {bytes, length};
}

bool FileTree::identity(Index i, Identity* identity) const {
  // The binary search relies on identities_ being sorted by entry; *identity is left untouched
  // when i has none.
  auto found = std::lower_bound(identities_.begin(), identities_.end(), i,
                                [](const auto& entry, Index index) { return entry.first < index; });
  if (found == identities_.end() || found->first != i) return false;
  *identity = found->second;
  return true;
}

void FileTree::makeLayoutColumns() {
  slot_.resize(size());
  beam_.resize(size());
}

void FileTree::dropLayoutColumns() {
  slot_ = {};
  beam_ = {};
}

void FileTree::makeBeamColumns() {
  shift_.resize(size());
  radius_.resize(size());
  length_.resize(size());
  colour_.resize(size());
}

}  // namespace arbolux
