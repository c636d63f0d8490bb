#include "beamtree/layout.h"

#include <vector>

#include "beamtree/layout_walk.h"
#include "nodes/tree_node_handle.h"
#include "nodes/tree_sizes.h"
#include "tree/file_tree_handle.h"

namespace arbolux {

namespace {

// The trees as the layout's walk sees them: their read handles, and the
// rectangles the walk sets.
struct NodeTree : TreeNodeHandle<TreeNode> {
  LayoutRect& slotRect(Ref n) const { return n->slotRect; }
  LayoutRect& beamRect(Ref n) const { return n->beamRect; }
};

struct ArrayTree : FileTreeHandle {
  FileTree& arrays;  // the handle's tree, to set the rectangles in
  LayoutRect& slotRect(Ref i) const { return arrays.slotRect(i); }
  LayoutRect& beamRect(Ref i) const { return arrays.beamRect(i); }
};

}  // namespace

LayoutRect subtreeExtent(const TreeNode& node) {
  LayoutRect r = node.beamRect;
  std::vector<const TreeNode*> stack{&node};
  while (!stack.empty()) {
    const TreeNode* n = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < n->getChildren().size(); ++i) {
      const TreeNode* child = childNode(*n, i);
      unite(r, child->beamRect);
      if (!child->getChildren().empty()) stack.push_back(child);
    }
  }
  return r;
}

void layoutSlots(TreeNode& node, const LayoutRect& slot, bool alongX,
                 const std::atomic<bool>* cancel) {
  NodeTree nodes;
  layout_walk::layOut(nodes, &node, slot, alongX, cancel);
}

void layoutSlots(FileTree& tree, FileTree::Index entry, const LayoutRect& slot, bool alongX,
                 const std::atomic<bool>* cancel) {
  ArrayTree arrays{{tree}, tree};
  layout_walk::layOut(arrays, entry, slot, alongX, cancel);
}

}  // namespace arbolux
