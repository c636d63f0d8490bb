#include "tree/largest_items.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The count largest seen so far, kept as a heap whose top is the smallest
// (the one the next larger item replaces).
class Leaders {
 public:
  explicit Leaders(size_t count) : count_(count) {}

  void offer(TreeNode* node, uint64_t order) {
    if (count_ == 0) return;
    const Entry entry{node->bytes, order, node};
    if (heap_.size() < count_) {
      heap_.push_back(entry);
      std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    } else if (ranksHigher(entry, heap_.front())) {
      std::pop_heap(heap_.begin(), heap_.end(), ranksHigher);
      heap_.back() = entry;
      std::push_heap(heap_.begin(), heap_.end(), ranksHigher);
    }
  }

  std::vector<TreeNode*> ranked() {
    std::sort(heap_.begin(), heap_.end(), ranksHigher);
    std::vector<TreeNode*> nodes;
    nodes.reserve(heap_.size());
    for (const Entry& entry : heap_) nodes.push_back(entry.node);
    return nodes;
  }

 private:
  struct Entry {
    int64_t bytes;
    uint64_t order;
    TreeNode* node;
  };
  // Larger first, then earlier in the walk.
  static bool ranksHigher(const Entry& a, const Entry& b) {
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.order < b.order;
  }
  size_t count_;
  std::vector<Entry> heap_;
};

}  // namespace

LargestItems largestItems(TreeNode& root, size_t count) {
  Leaders files(count), folders(count);
  std::vector<TreeNode*> stack{&root};
  uint64_t order = 0;
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    if (node->isFile) {
      files.offer(node, order++);
      continue;
    }
    if (node != &root) folders.offer(node, order++);
    for (size_t i = node->getChildren().size(); i-- > 0;) stack.push_back(childNode(*node, i));
  }
  return {files.ranked(), folders.ranked()};
}

}  // namespace arbolux
