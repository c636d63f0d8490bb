#pragma once
// The bytes of the files of each kind below a folder, over the file tree's
// read handle (tree/file_tree_handle.h; tree/file_kind.h).
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/saturating.h"
#include "tree/file_kind.h"
#include "tree/pre_order_walk.h"

namespace arbolux::tree_read {

// In the order of FileKind, held at the largest value rather than overflowing.
template <class Tree>
std::array<int64_t, kFileKinds> bytesByKind(const Tree& t, typename Tree::Ref root) {
  std::array<int64_t, kFileKinds> bytes{};
  walkPreOrder(t, root, [&](typename Tree::Ref entry, bool) {
    if (t.isFile(entry)) {
      int64_t& sum = bytes[static_cast<size_t>(fileKindOf(t.name(entry), t.executable(entry)))];
      sum = addSaturated(sum, t.bytes(entry));  // as the folders' sums are held
    }
    return false;
  });
  return bytes;
}

}  // namespace arbolux::tree_read
