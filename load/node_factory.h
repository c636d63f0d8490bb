#pragma once
// Makes the tree nodes of a load outside any scene, in one store: each node
// is appended to its parent's children (the root has no parent) and kept in
// the order it was made, which is the order a scene adopts the nodes in. The
// scanner's sink orders each folder's children once its listing has ended.
#include <memory>
#include <string_view>

#include "nodes/node_store.h"

namespace arbolux {

class NodeFactory {
 public:
  // A node of that name under parent (null: the tree's root).
  TreeNode* make(SceneObject* parent, bool isFile, std::string_view name);
  // Every node made so far, in order; the factory starts empty again.
  NodeList takeNodes();

 private:
  std::shared_ptr<NodeStore> store_ = std::make_shared<NodeStore>();
};

}  // namespace arbolux
