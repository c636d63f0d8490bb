#include "app/name_search.h"

#include <utility>

#include "base/readable_size.h"
#include "nodes/tree_node_handle.h"
#include "tree/file_tree_handle.h"

namespace arbolux {

NameMatches<FileTree::Index> nameMatches(const FileTree& tree, FileTree::Index root,
                                         const std::string& text) {
  return tree_read::nameMatches(FileTreeHandle{tree}, root, text);
}

void NameSearch::find(TreeNode* root, const std::string& text) {
  NameMatches<TreeNode*> found = tree_read::nameMatches(TreeNodeHandle<TreeNode>{}, root, text);
  matches_ = std::move(found.entries);
  matchSet_.clear();
  matchSet_.insert(matches_.begin(), matches_.end());
  bytes_ = found.bytes;
  current_ = matches_.size();
}

std::string NameSearch::summary() const {
  return std::to_string(matches_.size()) + " matches, " + readableSize(bytes_);
}

TreeNode* NameSearch::step(bool back) {
  const size_t n = matches_.size();
  if (n == 0) return nullptr;
  if (current_ >= n) {
    current_ = back ? n - 1 : 0;
  } else {
    current_ = back ? (current_ + n - 1) % n : (current_ + 1) % n;
  }
  return matches_[current_];
}

}  // namespace arbolux
