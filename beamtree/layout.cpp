#include "beamtree/layout.h"

#include <vector>

#include "beamtree/layout_walk.h"
#include "tree/tree_sizes.h"

namespace arbolux {

namespace {

// The tree of nodes as the layout's walk sees it.
struct NodeTree {
  using Ref = TreeNode*;
  struct Cursor {
    TreeNode* folder;
    size_t next;
  };
  bool isFile(Ref n) const { return n->isFile; }
  int64_t size(Ref n) const { return n->size; }
  int64_t leafSize(Ref n) const { return n->leafSize; }
  int64_t fileCount(Ref n) const { return n->fileCount; }
  LayoutRect& slotRect(Ref n) const { return n->slotRect; }
  LayoutRect& beamRect(Ref n) const { return n->beamRect; }
  Cursor children(Ref n) const { return {n, 0}; }
  bool more(const Cursor& c) const { return c.next < c.folder->getChildren().size(); }
  Ref take(Cursor& c) const { return childNode(*c.folder, c.next++); }
};

// The file tree of arrays: a folder's files follow it, then its sub-folders,
// each up to its end.
struct ArrayTree {
  using Ref = FileTree::Index;
  struct Cursor {
    Ref next, end;
  };
  FileTree& tree;
  bool isFile(Ref i) const { return tree.isFile(i); }
  int64_t size(Ref i) const { return tree.kilobytes(i); }
  int64_t leafSize(Ref i) const { return tree.leafKilobytes(i); }
  int64_t fileCount(Ref i) const { return tree.fileCount(i); }
  LayoutRect& slotRect(Ref i) const { return tree.slotRect(i); }
  LayoutRect& beamRect(Ref i) const { return tree.beamRect(i); }
  Cursor children(Ref i) const { return {i + 1, tree.end(i)}; }
  bool more(const Cursor& c) const { return c.next < c.end; }
  Ref take(Cursor& c) const {
    const Ref child = c.next;
    c.next = tree.end(child);
    return child;
  }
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
  ArrayTree arrays{tree};
  layout_walk::layOut(arrays, entry, slot, alongX, cancel);
}

}  // namespace arbolux
