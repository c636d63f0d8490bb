#pragma once
// The two information texts of the entry under the mouse: a header ("File "
// or "Folder " and the name, then " (unreadable)" for an entry that could not
// be read) and a body (sizes and the folder it lies in), of the file tree
// (from tree/entry_texts.h).
// Both are byte strings in the system's encoding of names (UTF-8 on Linux);
// whoever shows them decodes and shortens them.
#include <string>
#include <string_view>

#include "tree/entry_texts.h"
#include "tree/file_tree.h"

namespace arbolux {

// The folder an entry lies in: "/" and the names from treeRoot down to the
// entry's parent, each followed by "/"; "/" for treeRoot itself. The walk
// stops at treeRoot (kNone: none) or the root.
std::string nodePathText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         NameForm form = nullptr);

// Both texts empty for no node (kNone).
NodeInfoTexts nodeInfoTexts(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            NameForm form = nullptr);

}  // namespace arbolux
