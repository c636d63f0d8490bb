#include "load/node_factory.h"

namespace arbolux {

static_assert(sizeof(void*) != 8 || sizeof(TreeNode) <= 392,
              "TreeNode grew past its size budget (see tree_node.h)");

// Listed before it is linked: a node that cannot be listed joins no parent.
TreeNode* NodeFactory::make(SceneObject* parent, bool isFile) {
  auto node = std::make_shared<TreeNode>();
  node->isFile = isFile;
  nodes_.push_back(node);
  if (parent) {
    try {
      parent->addChild(node);
    } catch (...) {
      nodes_.pop_back();
      throw;
    }
  }
  return node.get();
}

std::vector<std::shared_ptr<SceneObject>> NodeFactory::takeNodes() {
  std::vector<std::shared_ptr<SceneObject>> taken;
  taken.swap(nodes_);
  return taken;
}

}  // namespace arbolux
