#include "tree/node_info.h"

#include <vector>

namespace arbolux {

std::string inForm(std::string_view name, NameForm form) {
  return form ? form(name) : std::string(name);
}

std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form) {
  std::string path = "/";
  if (&node == treeRoot) return path;
  std::vector<const NodeName*> names;  // from the parent upward
  for (auto* up = dynamic_cast<const TreeNode*>(node.getParent()); up;
       up = dynamic_cast<const TreeNode*>(up->getParent())) {
    names.push_back(&up->name);
    if (up == treeRoot) break;
  }
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    path += inForm(**it, form);
    path += '/';
  }
  return path;
}

NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot, NameForm form) {
  NodeInfoTexts texts;
  if (!node) return texts;
  const std::string path = nodePathText(*node, treeRoot, form);
  texts.header = (node->isFile ? "File " : "Folder ") + inForm(node->name, form);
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
