#pragma once
// The scene's nodes of a file tree laid out: one node per entry, each with
// the entry's name, marks, sizes, counts and layout rectangles, made by a
// factory in the order the scan gave the entries (the order a scene adopts
// and draws them in), each folder's children linked in the tree's order (its
// files, then its sub-folders). Their beams are then built as those of a
// scanned tree of nodes.
#include "load/node_factory.h"
#include "tree/column.h"
#include "tree/file_tree.h"

namespace arbolux {

// arrival[k]: the index of the k-th entry the scan gave (FileTreeBuilder::
// finish). The root's node; null for an empty tree. May throw std::bad_alloc.
TreeNode* makeNodes(const FileTree& tree, const Column<FileTree::Index>& arrival,
                    NodeFactory& factory);

}  // namespace arbolux
