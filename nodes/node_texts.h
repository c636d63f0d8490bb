#pragma once
// The texts of the node under the mouse, as those of the file tree's entries
// (tree/node_info.h, tree/node_details.h) and from the same templates
// (tree/entry_texts.h): its information texts and its details. Byte strings
// in the system's encoding of names.
#include <string>

#include "nodes/tree_node.h"
#include "tree/entry_texts.h"

namespace arbolux {

// The folder a node lies in: "/" and the names from treeRoot down to the
// node's parent, each followed by "/"; "/" for treeRoot itself. The walk stops
// at treeRoot or where the parents are no tree nodes any more.
std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form = nullptr);
// Both texts empty for no node.
NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot,
                            NameForm form = nullptr);

// The node's full path: loadedPath (the loaded folder's absolute path),
// then the names from below treeRoot down to the node. Without a loadedPath
// the path starts with treeRoot's name.
std::string nodeFullPath(const TreeNode& node, const TreeNode* treeRoot,
                         const std::string& loadedPath, NameForm form = nullptr);
// Empty for no node. The shares are of bytes; the tree is treeRoot's.
std::string nodeDetailsText(const TreeNode* node, const TreeNode* treeRoot,
                            const std::string& loadedPath, NameForm form = nullptr);

}  // namespace arbolux
