#pragma once
// The kinds files are coloured by (tree/file_kind.h), of the tree of nodes:
// a file's kind, and the bytes of each kind below a folder.
#include <array>
#include <cstdint>

#include "nodes/tree_node.h"
#include "tree/file_kind.h"

namespace arbolux {

inline FileKind fileKindOf(const TreeNode& file) { return fileKindOf(file.name, file.executable); }

// In the order of FileKind, held at the largest value rather than overflowing.
std::array<int64_t, kFileKinds> bytesByKind(const TreeNode& root);

}  // namespace arbolux
