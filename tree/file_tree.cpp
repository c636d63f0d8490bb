#include "tree/file_tree.h"

#include <algorithm>
#include <cstring>

namespace arbolux {

std::string_view FileTree::name(Index i) const {
  const char* bytes = name_[i];
  uint32_t length;
  std::memcpy(&length, bytes - 4, 4);
  return {bytes, length};
}

bool FileTree::identity(Index i, Identity* identity) const {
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

void FileTree::makeBeamColumns() {
  shift_.resize(size());
  radius_.resize(size());
  length_.resize(size());
  colour_.resize(size());
}

}  // namespace arbolux
