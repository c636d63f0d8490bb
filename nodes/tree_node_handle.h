#pragma once
// The tree of nodes as the readers of a tree see it: the handle of
// tree/file_tree_handle.h over TreeNode (Node) or const TreeNode. Above the
// top there is no node: a parent that is no tree node is none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nodes/tree_node.h"

namespace arbolux {

template <class Node>
struct TreeNodeHandle {
  using Ref = Node*;
  static constexpr Ref none = nullptr;
  struct Cursor {
    Node* folder;
    size_t next;
  };

  bool isFile(Ref n) const { return n->isFile; }
  bool unreadable(Ref n) const { return n->unreadable; }
  bool executable(Ref n) const { return n->executable; }
  std::string_view name(Ref n) const { return n->name; }
  int64_t kilobytes(Ref n) const { return n->size; }
  int64_t leafKilobytes(Ref n) const { return n->leafSize; }
  int64_t bytes(Ref n) const { return n->bytes; }
  int64_t diskBytes(Ref n) const { return n->diskBytes; }
  int64_t filesBelow(Ref n) const { return n->filesBelow; }
  int64_t foldersBelow(Ref n) const { return n->foldersBelow; }
  int64_t fileCount(Ref n) const { return n->fileCount; }
  Ref parent(Ref n) const { return dynamic_cast<Node*>(n->getParent()); }
  Cursor children(Ref n) const { return {n, 0}; }
  bool more(const Cursor& c) const { return c.next < c.folder->getChildren().size(); }
  Ref take(Cursor& c) const { return static_cast<Node*>(c.folder->getChildren()[c.next++].get()); }
};

}  // namespace arbolux
