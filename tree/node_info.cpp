#include "tree/node_info.h"

#include <vector>

namespace arbolux {

std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot) {
  std::string path = "/";
  if (&node == treeRoot) return path;
  std::vector<const std::string*> names;  // from the parent upward
  for (auto* up = dynamic_cast<const TreeNode*>(node.getParent()); up;
       up = dynamic_cast<const TreeNode*>(up->getParent())) {
    names.push_back(&up->name);
    if (up == treeRoot) break;
  }
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    path += **it;
    path += '/';
  }
  return path;
}

NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot) {
  NodeInfoTexts texts;
  if (!node) return texts;
  const std::string path = nodePathText(*node, treeRoot);
  texts.header = (node->isFile ? "File " : "Folder ") + node->name;
  if (node->unreadable) texts.header += " (unreadable)";
  if (node->isFile) {
    texts.body = "Size: " + std::to_string(node->size) + " kB\nin folder " + path;
  } else {
    texts.body = "Size: " + std::to_string(node->size - node->leafSize) +
                 " kB\n(Size incl. Leaves " + std::to_string(node->size) + " kB)\nin folder " +
                 path;
  }
  return texts;
}

}  // namespace arbolux
