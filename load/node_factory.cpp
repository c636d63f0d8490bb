#include "load/node_factory.h"

#include <utility>

namespace arbolux {

static_assert(sizeof(void*) != 8 || sizeof(TreeNode) <= 320,
              "TreeNode grew past its size budget (see tree_node.h)");

// Made before it is linked: a node that cannot be linked is dropped again.
TreeNode* NodeFactory::make(SceneObject* parent, bool isFile, std::string_view name) {
  if (!store_) store_ = std::make_shared<NodeStore>();
  TreeNode* node = store_->make();
  node->isFile = isFile;
  try {
    node->name.assignIn(store_->names(), name);
    if (parent) parent->addChild(NodeStore::unowned(node));
  } catch (...) {
    store_->dropLast();
    throw;
  }
  return node;
}

NodeList NodeFactory::takeNodes() {
  return NodeList(std::exchange(store_, nullptr));
}

}  // namespace arbolux
