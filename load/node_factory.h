#pragma once
// Makes the tree nodes of a load outside any scene: each node is appended to
// its parent's children (the root has no parent) and kept in the order it was
// made, which is the order a scene adopts the nodes in. The scanner's sink
// orders each folder's children once its listing has ended.
#include <memory>
#include <vector>

#include "tree/tree_node.h"

namespace arbolux {

class NodeFactory {
 public:
  // A node under parent (null: the tree's root).
  TreeNode* make(SceneObject* parent, bool isFile);
  // Every node made so far, in order; the factory starts empty again.
  std::vector<std::shared_ptr<SceneObject>> takeNodes();

 private:
  std::vector<std::shared_ptr<SceneObject>> nodes_;
};

}  // namespace arbolux
