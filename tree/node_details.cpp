#include "tree/node_details.h"

#include <vector>

#include "base/readable_size.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// "3.0 MiB (3,145,728 bytes)"; below 1 KiB the two would say the same.
std::string sizeText(int64_t bytes) {
  if (bytes < 1024) return readableSize(bytes);
  return readableSize(bytes) + " (" + groupedDigits(bytes) + " bytes)";
}

std::string countText(int64_t count, const char* one, const char* many) {
  return groupedDigits(count) + " " + (count == 1 ? one : many);
}

std::string shareText(const TreeNode& node, const TreeNode* treeRoot) {
  const int64_t whole = treeRoot ? treeRoot->bytes : node.bytes;
  const std::string ofTree = percentOf(node.bytes, whole) + " of the whole tree";
  const TreeNode* parent = &node == treeRoot ? nullptr : parentNode(node);
  if (!parent) return ofTree;
  return percentOf(node.bytes, parent->bytes) + " of its folder, " + ofTree;
}

}  // namespace

std::string nodeFullPath(const TreeNode& node, const TreeNode* treeRoot,
                         const std::string& loadedPath, NameForm form) {
  std::vector<const TreeNode*> below;  // from the node up to the one under the top
  const TreeNode* top = &node;         // treeRoot, or the topmost node when it is not above
  for (; top != treeRoot && parentNode(*top); top = parentNode(*top)) below.push_back(top);
  std::string path = inForm(loadedPath.empty() ? top->name.view() : std::string_view(loadedPath), form);
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (path.empty() || path.back() != '/') path += '/';
    path += inForm((*it)->name, form);
  }
  return path;
}

std::string nodeDetailsText(const TreeNode* node, const TreeNode* treeRoot,
                            const std::string& loadedPath, NameForm form) {
  if (!node) return {};
  std::string text = "Path: " + nodeFullPath(*node, treeRoot, loadedPath, form);
  text += "\nSize: " + sizeText(node->bytes);
  text += "\nOn disk: " + sizeText(node->diskBytes);
  text += "\nShare: " + shareText(*node, treeRoot);
  if (!node->isFile) {
    text += "\nContains: " + countText(node->filesBelow, "file", "files") + ", " +
            countText(node->foldersBelow, "folder", "folders");
  }
  return text;
}

}  // namespace arbolux
