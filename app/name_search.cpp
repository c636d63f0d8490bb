#include "app/name_search.h"

#include "base/readable_size.h"
#include "base/text_fold.h"
#include "tree/tree_sizes.h"

namespace arbolux {

void NameSearch::find(TreeNode* root, const std::string& text) {
  matches_.clear();
  matchSet_.clear();
  bytes_ = 0;
  current_ = 0;
  if (!root || text.empty()) return;
  const std::string part = foldCase(text);
  // Each entry: a node, and whether a folder above it (below root) matched.
  std::vector<std::pair<TreeNode*, bool>> stack{{root, false}};
  while (!stack.empty()) {
    auto [node, inside] = stack.back();
    stack.pop_back();
    bool matched = false;
    if (node != root && foldCase(node->name).find(part) != std::string::npos) {
      matches_.push_back(node);
      matchSet_.insert(node);
      if (!inside) bytes_ = addSaturated(bytes_, node->bytes);
      matched = true;
    }
    for (size_t i = node->getChildren().size(); i-- > 0;)
      stack.push_back({childNode(*node, i), inside || matched});
  }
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
