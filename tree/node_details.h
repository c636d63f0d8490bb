#pragma once
// The details of the entry under the mouse, shown beside its information
// text: where it is on the file system, its size in readable units and in
// bytes, its space on disk, its share of its folder and of the whole tree,
// and for a folder what it holds. One line each:
//   Path: /home/me/Data/B/c.bin
//   Size: 3.0 MiB (3,145,728 bytes)
//   On disk: 3.0 MiB (3,145,732 bytes)
//   Share: 25.0 % of its folder, 12.5 % of the whole tree
//   Contains: 120 files, 14 folders     (folders only: at any depth)
// A byte string in the system's encoding of names, like the information
// text; of the file tree (from tree/entry_texts.h).
#include <string>

#include "tree/file_tree.h"
#include "tree/node_info.h"

namespace arbolux {

// The entry's full path: loadedPath (the loaded folder's absolute path),
// then the names from below treeRoot down to the entry. Without a loadedPath
// the path starts with treeRoot's name; treeRoot kNone: from the root.
std::string nodeFullPath(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         const std::string& loadedPath, NameForm form = nullptr);

// Empty for no node (kNone). The shares are of bytes; the tree is treeRoot's.
std::string nodeDetailsText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            const std::string& loadedPath, NameForm form = nullptr);

}  // namespace arbolux
