#pragma once
// The two information texts of the node under the mouse: a header ("File " or
// "Folder " and the name, then " (unreadable)" for a node that could not be
// read) and a body (sizes and the folder the node lies in).
// Both are byte strings in the system's encoding of names (UTF-8 on Linux);
// whoever shows them decodes and shortens them.
#include <string>
#include <string_view>

#include "tree/tree_node.h"

namespace arbolux {

struct NodeInfoTexts {
  std::string header;
  std::string body;
};

// How a name is put into the texts; none: as it is.
using NameForm = std::string (*)(std::string_view name);
// name in form.
std::string inForm(std::string_view name, NameForm form);

// The folder a node lies in: "/" and the names from treeRoot down to the
// node's parent, each followed by "/"; "/" for treeRoot itself. The walk stops
// at treeRoot or where the parents are no tree nodes any more.
std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form = nullptr);

// Both texts empty for no node.
NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot,
                            NameForm form = nullptr);

}  // namespace arbolux
