#pragma once
// Whether a file tree's sums and nesting hold: every folder's kilobytes,
// bytes and disk bytes those of its files and sub-folders, its leaf
// kilobytes and file count those of its files (the entries right after it),
// its folders below counted, each entry's parent the folder it lies in.
#include <string>

#include "base/saturating.h"
#include "tree/file_tree.h"

namespace fixtures {

// The path of names from the root down to entry i.
inline std::string entryPath(const arbolux::FileTree& tree, arbolux::FileTree::Index i) {
  std::string path(tree.name(i));
  for (i = tree.parent(i); i != arbolux::FileTree::kNone; i = tree.parent(i))
    path = std::string(tree.name(i)) + "/" + path;
  return path;
}

// The path of the first entry (in pre-order) that breaks them; empty when all hold.
inline std::string findSumViolation(const arbolux::FileTree& tree) {
  using arbolux::addSaturated;
  using Index = arbolux::FileTree::Index;
  for (Index i = 0; i < tree.size(); ++i) {
    const auto fails = [&] { return entryPath(tree, i); };
    if (tree.isFile(i)) {
      if (tree.end(i) != i + 1 || tree.fileCount(i) != 0 || tree.foldersBelow(i) != 0 ||
          tree.leafKilobytes(i) != tree.kilobytes(i))
        return fails();
      continue;
    }
    int64_t kilobytes = 0, leaves = 0, bytes = 0, diskBytes = 0;
    Index folders = 0;
    for (Index c = i + 1; c < tree.end(i); c = tree.end(c)) {
      if (tree.parent(c) != i || tree.end(c) > tree.end(i)) return fails();
      const bool file = c < tree.firstSubFolder(i);
      if (tree.isFile(c) != file) return fails();  // the files first, then the folders
      kilobytes = addSaturated(kilobytes, tree.kilobytes(c));
      bytes = addSaturated(bytes, tree.bytes(c));
      diskBytes = addSaturated(diskBytes, tree.diskBytes(c));
      if (file) leaves = addSaturated(leaves, tree.kilobytes(c));
      if (!file) folders += 1 + tree.foldersBelow(c);
    }
    if (kilobytes != tree.kilobytes(i) || leaves != tree.leafKilobytes(i) ||
        bytes != tree.bytes(i) || diskBytes != tree.diskBytes(i) ||
        folders != tree.foldersBelow(i))
      return fails();
  }
  return "";
}

}  // namespace fixtures
