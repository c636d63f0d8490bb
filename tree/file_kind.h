#pragma once
// The kinds files are coloured by: decided by the name's extension (one
// table, file_kind.cpp), else by the execute bit or a library's ".so" name,
// else "Others". Of the file tree's entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tree/file_tree.h"

namespace arbolux {

enum class FileKind : uint8_t { archive, image, video, audio, document, source, executable, other };
inline constexpr size_t kFileKinds = 8;

// "Archives", "Images", ..., "Others", as the legend names them.
const char* fileKindName(FileKind kind);
FileKind fileKindOf(std::string_view name, bool executable);
inline FileKind fileKindOf(const FileTree& tree, FileTree::Index file) {
  return fileKindOf(tree.name(file), tree.executable(file));
}

// The bytes of the files of each kind below root (in the order of FileKind),
// held at the largest value rather than overflowing.
std::array<int64_t, kFileKinds> bytesByKind(const FileTree& tree, FileTree::Index root);

}  // namespace arbolux
